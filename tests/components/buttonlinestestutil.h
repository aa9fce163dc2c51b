#pragma once

// Builds button lists the way the forms do and drives them as a user would.

#include "components/buttonlines.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace blt {

// A parent window with one list in it, shown offscreen.
struct ListFixture {
    std::unique_ptr<QWidget> window;
    TButtonLines *list = nullptr;

    TBlButtonCategory *category(int i = 0) const { return list->Categories()[i]; }
    TBlButtonItem *button(int i, int cat = 0) const { return list->Categories()[cat]->Items()[i]; }
    // Client point in the middle of a button, and as widget coordinates.
    QPoint centre(int i, int cat = 0) const { return list->GetButtonRect(button(i, cat)).center(); }
    QPoint widgetPoint(QPoint client) const { return client + list->ClientOrigin(); }
};

// A row as the forms make it: no border, transparent, one category, the
// button width set to (Width - 15) div (buttons so far + 1) before each button.
inline ListFixture formRow(int width, int buttonHeight, const std::vector<QString> &captions, int selected = 0)
{
    ListFixture f;
    f.window = std::make_unique<QWidget>();
    f.window->resize(width + 40, buttonHeight + 40);
    f.list = new TButtonLines(f.window.get());
    f.list->SetBorderStyle(TButtonLines::bsNone);
    f.list->transparent = true;
    f.list->SetButtonHeight(buttonHeight);
    f.list->setGeometry(10, 10, width, buttonHeight + 5);
    TBlButtonCategory *c = f.list->Categories().Add();
    for (size_t i = 0; i < captions.size(); ++i) {
        f.list->SetButtonWidth((width - 15) / int(c->Items().Count() + 1));
        TBlButtonItem *b = c->Items().Add();
        b->SetCaption(captions[i]);
        b->SetTag(int(i) + 1);
        if (int(i) == selected)
            f.list->SetSelectedItem(b);
    }
    f.window->show();
    return f;
}

// A list of a given size with fixed button sizes and one category of n buttons.
inline ListFixture plainList(int width, int height, int buttonWidth, int buttonHeight, int n,
                             TButtonLines::TBorderStyle border = TButtonLines::bsNone)
{
    ListFixture f;
    f.window = std::make_unique<QWidget>();
    f.window->resize(width + 40, height + 40);
    f.list = new TButtonLines(f.window.get());
    f.list->SetBorderStyle(border);
    f.list->setGeometry(10, 10, width, height);
    f.list->SetButtonWidth(buttonWidth);
    f.list->SetButtonHeight(buttonHeight);
    TBlButtonCategory *c = f.list->Categories().Add();
    for (int i = 0; i < n; ++i) {
        TBlButtonItem *b = c->Items().Add();
        b->SetCaption(QStringLiteral("B%1").arg(i));
        b->SetTag(i);
    }
    f.window->show();
    return f;
}

inline void wheel(TButtonLines *list, QPoint widgetPos, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier,
                  Qt::MouseButtons buttons = Qt::NoButton)
{
    QWheelEvent e(QPointF(widgetPos), QPointF(list->mapToGlobal(widgetPos)), QPoint(), QPoint(0, delta), buttons,
                  mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &e);
}

} // namespace blt
