// Shows the button lists as the forms use them, and a list whose buttons are
// dragged and edited, under every visual style and saves a picture of each:
//   buttonlinespreview OUTDIR
//   buttonlinespreview --show [STYLE]   (to try dragging and editing by hand:
//     drag to move, Ctrl to copy, double click or F2 to edit a caption)
#include "preview.h"
#include "components/buttonlines.h"
#include "platform/styles.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QPainter>
#include <QMouseEvent>
#include <vector>

namespace {

// A row as the form builder makes it.
TButtonLines *row(QWidget *parent, int left, int top, int width, int buttonHeight, const QStringList &captions,
                  int selected)
{
    // Builds a row the way the form builder does: no border, transparent background, and a widget
    // 5 pixels taller than its buttons.
    auto *bl = new TButtonLines(parent);
    bl->SetBorderStyle(TButtonLines::bsNone);
    bl->transparent = true;
    bl->SetButtonHeight(buttonHeight);
    bl->setGeometry(left, top, width, buttonHeight + 5);
    TBlButtonCategory *c = bl->Categories().Add();
    for (int i = 0; i < captions.size(); ++i) {
        // The width is set again before each add, dividing (width - 15) by the count after that
        // add, so the last call decides it. For the 484-wide row with three captions the calls
        // give 469, 234 and 156.
        bl->SetButtonWidth((width - 15) / (c->Items().Count() + 1));
        TBlButtonItem *b = c->Items().Add();
        b->SetCaption(captions[i]);
        // Tags count from 1 in caption order.
        b->SetTag(i + 1);
        // A selected index outside the captions leaves the row without a selection.
        if (i == selected)
            bl->SetSelectedItem(b);
    }
    return bl;
}

// Moves a synthetic mouse onto the centre of a button of the first category so the picture shows
// that button's hover state.
void hover(TButtonLines *bl, int index)
{
    // The button's rectangle is shifted by ClientOrigin() to give a point in the coordinates the
    // widget's mouse events use.
    const QPoint p = bl->GetButtonRect(bl->Categories()[0]->Items()[index]).center() + bl->ClientOrigin();
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(bl->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the move at once, so the hover state is set before the picture is taken,
    // without an event loop.
    QApplication::sendEvent(bl, &move);
}

QWidget *sample()
{
    auto *w = new QWidget;
    w->setWindowTitle(QStringLiteral("Taviron – Knopfleisten"));
    w->resize(720, 420);

    auto *gb = new QGroupBox(QStringLiteral("Zauber"), w);
    gb->setGeometry(10, 10, 520, 150);
    auto *big = row(gb, 26, 24, 484, 36,
                    {QStringLiteral("Invocatio Minor"), QStringLiteral("Invocatio Maior"),
                     QStringLiteral("Invocatio Integra")},
                    0);
    // The hovered button differs from the selected one (index 0), so both looks appear side by
    // side.
    hover(big, 1);
    auto *label = new QLabel(QStringLiteral("Kleidung"), gb);
    label->setGeometry(26, 80, 120, 24);
    // This row is not hovered; it shows only the selection, on "-1".
    row(gb, 160, 78, 350, 24, {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("-2")}, 1);
    auto *label2 = new QLabel(QStringLiteral("Stärke"), gb);
    label2->setGeometry(26, 112, 120, 24);
    // Five buttons share (350 - 15) / 5 = 67 pixels each, so the last caption is far wider than
    // its button.
    auto *small = row(gb, 160, 110, 350, 24,
                      {QStringLiteral("schwach"), QStringLiteral("mittel"), QStringLiteral("stark"),
                       QStringLiteral("sehr stark"), QStringLiteral("übermächtig und darüber hinaus")},
                      2);
    // Hover and selection fall on the same button here, index 2.
    hover(small, 2);

    // the wound dialog's zones: white buttons, the focused list
    auto *zones = new TButtonLines(w);
    zones->SetBorderStyle(TButtonLines::bsNone);
    zones->transparent = true;
    // 166 wide leaves room around the 160-pixel buttons; 329 high fits the eight 40-pixel buttons.
    zones->setGeometry(550, 10, 166, 329);
    zones->SetButtonWidth(160);
    zones->SetButtonHeight(40);
    zones->SetRegularButtonColor(Qt::white);
    zones->SetSelectedButtonColor(QColor(230, 230, 230));
    QFont f = zones->font();
    f.setPixelSize(13);
    zones->setFont(f);
    TBlButtonCategory *c = zones->Categories().Add();
    const QStringList names = {QStringLiteral("&0: Keine"),      QStringLiteral("&1: Kopf"),
                               QStringLiteral("&2: Brust"),      QStringLiteral("&3: Bauch"),
                               QStringLiteral("&4: Linker Arm"), QStringLiteral("&5: Rechter Arm"),
                               QStringLiteral("&6: Linkes Bein"), QStringLiteral("&7: Rechtes Bein")};
    for (const QString &n : names)
        c->Items().Add()->SetCaption(n);
    // Selection and focus are put on the same item, the third caption.
    zones->SetSelectedItem(c->Items()[2]);
    zones->SetFocusedItem(c->Items()[2]);
    hover(zones, 5);

    // a bordered list with its own background and a scroll bar
    auto *plain = new TButtonLines(w);
    // Unlike the rows, this list keeps its default border and is not transparent. Seven 90-pixel
    // buttons in 110 pixels of height give it a scroll bar.
    plain->setGeometry(10, 180, 300, 110);
    plain->SetButtonWidth(90);
    plain->SetButtonHeight(30);
    TBlButtonCategory *first = plain->Categories().Add();
    for (int i = 0; i < 7; ++i)
        first->Items().Add()->SetCaption(QStringLiteral("Knopf %1").arg(i + 1));
    // An empty category sits between the two filled ones.
    plain->Categories().Add();
    plain->Categories().Add()->Items().Add()->SetCaption(QStringLiteral("Zweite Gruppe"));
    plain->SetSelectedItem(first->Items()[4]);
    // The index is counted in the first category.
    hover(plain, 3);
    return w;
}

// Full-width buttons that may be dragged, copied and edited in place.
TButtonLines *editableList(QWidget *parent, const QString &name, QRect geometry,
                           const std::vector<std::pair<QString, QStringList>> &groups)
{
    auto *bl = new TButtonLines(parent);
    bl->setObjectName(name);
    bl->setGeometry(geometry);
    bl->SetButtonHeight(28);
    // Full-size buttons with captions, which may be reordered and copied.
    bl->SetButtonOptions(TCatButtonOptions(boFullSize) | boShowCaptions | boAllowReorder | boAllowCopyingButtons);
    for (const auto &[caption, buttons] : groups) {
        TBlButtonCategory *c = bl->Categories().Add();
        c->SetCaption(caption);
        for (const QString &b : buttons)
            c->Items().Add()->SetCaption(b);
    }
    // Edits whatever SelectedItem() returns when the double click arrives.
    bl->OnDblClick = [bl](QObject *) { bl->EditItem(bl->SelectedItem()); };
    // The key comes by reference; only F2 is acted on, and every key is left as it came.
    bl->OnKeyDown = [bl](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F2)
            bl->EditItem(bl->SelectedItem());
    };
    return bl;
}

QWidget *ordering()
{
    auto *w = new QWidget;
    w->setWindowTitle(QStringLiteral("Taviron – Knopfleisten ordnen"));
    w->resize(470, 300);
    auto *left = new QLabel(QStringLiteral("Ziehen; mit Strg kopieren"), w);
    left->setGeometry(10, 6, 220, 20);
    // The object names "drag" and "edit" are what dragAndEdit() looks up with findChild; they must
    // match.
    editableList(w, QStringLiteral("drag"), QRect(10, 30, 220, 260),
                 {{QStringLiteral("Gegner"),
                   {QStringLiteral("Ork"), QStringLiteral("Goblin"), QStringLiteral("Oger"), QStringLiteral("Troll")}},
                  {QStringLiteral("Gefährten"), {QStringLiteral("Alrik"), QStringLiteral("Rondrian")}},
                  {QStringLiteral("Tiere"),
                   {QStringLiteral("Wolf"), QStringLiteral("Bär"), QStringLiteral("Säbelzahntiger"),
                    QStringLiteral("Riesenamöbe")}}});
    auto *right = new QLabel(QStringLiteral("Doppelklick oder F2: umbenennen"), w);
    right->setGeometry(240, 6, 220, 20);
    editableList(w, QStringLiteral("edit"), QRect(240, 30, 220, 150),
                 {{QStringLiteral("Zonen"),
                   {QStringLiteral("Kopf"), QStringLiteral("Brust"), QStringLiteral("Bauch"),
                    QStringLiteral("Linker Arm")}}});
    return w;
}

// Press and release events carry the left button as the one that changed. Moves carry none, and
// buttons says what is held.
void send(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(target, &e);
}

// A button half way through its drag, a caption being edited.
void dragAndEdit(QWidget *w)
{
    auto *drag = w->findChild<TButtonLines *>(QStringLiteral("drag"));
    TBlButtonCategory *first = drag->Categories()[0];
    const QPoint from = drag->GetButtonRect(first->Items()[0]).center() + drag->ClientOrigin();
    const QRect target = drag->GetButtonRect(first->Items()[3]);
    // The drop point lies 4 pixels below the top of the fourth button rather than at its centre.
    const QPoint to = QPoint(target.center().x(), target.top() + 4) + drag->ClientOrigin();
    // The press is followed by a move 20 pixels down and then a move to the target. No release is
    // sent, so the drag is still in progress when the picture is taken.
    send(drag, QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(drag, QEvent::MouseMove, from + QPoint(0, 20), Qt::LeftButton);
    send(drag, QEvent::MouseMove, to, Qt::LeftButton);

    auto *edit = w->findChild<TButtonLines *>(QStringLiteral("edit"));
    // The window is activated and the list focused before the in-place editor is opened.
    w->activateWindow();
    edit->setFocus();
    // EditItem's result is checked so the key is sent only when an editor exists.
    if (edit->EditItem(edit->Categories()[0]->Items()[1])) {
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        // The End key goes straight to the in-place editor, not to the list.
        QApplication::sendEvent(edit->InplaceEdit(), &end);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int result = 0;
    // With --show the interactive window runs and its exit code is returned; otherwise pictures
    // are saved.
    if (preview::showInteractive(argc, argv, ordering, result))
        return result;
    const QString out = preview::outDir(argc, argv);
    preview::savePerStyle(out, QStringLiteral("buttonlines_"), sample);
    // The same window is built again for each style, and dragAndEdit is applied to each before it
    // is saved.
    preview::savePerStyle(out, QStringLiteral("buttonlines_drag_"), ordering, dragAndEdit);
    // the copy cursor, four times enlarged
    const QPixmap cursor = components::screenCursor(crButtonDragCopy).pixmap();
    // Each side is four times the cursor's, on a grey ground so its transparent parts show.
    QPixmap big(cursor.size() * 4);
    big.fill(Qt::gray);
    QPainter p(&big);
    p.drawPixmap(big.rect(), cursor);
    // The painter is ended so all drawing is done before the pixmap is saved.
    p.end();
    big.save(out + QStringLiteral("/cursor_CAT_DRAG_COPY.png"));
    return 0;
}
