// Shows the button lists as the forms use them under every visual style and
// saves a picture of each: buttonlinespreview OUTDIR
#include "preview.h"
#include "components/buttonlines.h"
#include "platform/styles.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

namespace {

// A row as the form builder makes it.
TButtonLines *row(QWidget *parent, int left, int top, int width, int buttonHeight, const QStringList &captions,
                  int selected)
{
    auto *bl = new TButtonLines(parent);
    bl->SetBorderStyle(TButtonLines::bsNone);
    bl->transparent = true;
    bl->SetButtonHeight(buttonHeight);
    bl->setGeometry(left, top, width, buttonHeight + 5);
    TBlButtonCategory *c = bl->Categories().Add();
    for (int i = 0; i < captions.size(); ++i) {
        bl->SetButtonWidth((width - 15) / (c->Items().Count() + 1));
        TBlButtonItem *b = c->Items().Add();
        b->SetCaption(captions[i]);
        b->SetTag(i + 1);
        if (i == selected)
            bl->SetSelectedItem(b);
    }
    return bl;
}

void hover(TButtonLines *bl, int index)
{
    const QPoint p = bl->GetButtonRect(bl->Categories()[0]->Items()[index]).center() + bl->ClientOrigin();
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(bl->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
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
    hover(big, 1);
    auto *label = new QLabel(QStringLiteral("Kleidung"), gb);
    label->setGeometry(26, 80, 120, 24);
    row(gb, 160, 78, 350, 24, {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("-2")}, 1);
    auto *label2 = new QLabel(QStringLiteral("Stärke"), gb);
    label2->setGeometry(26, 112, 120, 24);
    auto *small = row(gb, 160, 110, 350, 24,
                      {QStringLiteral("schwach"), QStringLiteral("mittel"), QStringLiteral("stark"),
                       QStringLiteral("sehr stark"), QStringLiteral("übermächtig und darüber hinaus")},
                      2);
    hover(small, 2);

    // the wound dialog's zones: white buttons, the focused list
    auto *zones = new TButtonLines(w);
    zones->SetBorderStyle(TButtonLines::bsNone);
    zones->transparent = true;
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
    zones->SetSelectedItem(c->Items()[2]);
    zones->SetFocusedItem(c->Items()[2]);
    hover(zones, 5);

    // a bordered list with its own background and a scroll bar
    auto *plain = new TButtonLines(w);
    plain->setGeometry(10, 180, 300, 110);
    plain->SetButtonWidth(90);
    plain->SetButtonHeight(30);
    TBlButtonCategory *first = plain->Categories().Add();
    for (int i = 0; i < 7; ++i)
        first->Items().Add()->SetCaption(QStringLiteral("Knopf %1").arg(i + 1));
    plain->Categories().Add();
    plain->Categories().Add()->Items().Add()->SetCaption(QStringLiteral("Zweite Gruppe"));
    plain->SetSelectedItem(first->Items()[4]);
    hover(plain, 3);
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    preview::savePerStyle(preview::outDir(argc, argv), QStringLiteral("buttonlines_"), sample);
    return 0;
}
