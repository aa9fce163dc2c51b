// Shows one sample window under every visual style and saves a picture of
// each: stylepreview OUTDIR
#include "preview.h"
#include "platform/styles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A strip of category buttons as the button lists draw them.
class ElementStrip : public QWidget {
public:
    // Leaves room for the 32-high buttons drawn at y 6, with 6 pixels to spare below them.
    ElementStrip() { setMinimumHeight(44); }

protected:
    // Paints the style's category background and three buttons: normal, hot and selected. Where
    // the style gives no valid fill, the palette colours are used instead, so styles without
    // category colours still show something.
    void paintEvent(QPaintEvent *) override
    {
        using namespace platform;
        QPainter p(this);
        const TCustomStyle &s = StyleServices();
        const ElementColors bg = s.categoryButtonColors(CategoryButtonElement::Background);
        p.fillRect(rect(), bg.fill.isValid() ? bg.fill : palette().color(QPalette::Base));
        const CategoryButtonElement e[] = {CategoryButtonElement::ButtonNormal, CategoryButtonElement::ButtonHot,
                                           CategoryButtonElement::ButtonSelected};
        const char *captions[] = {"normal", "hot", "selected"};
        for (int i = 0; i < 3; ++i) {
            // Buttons 104 wide, spaced 110 apart, start at x 6, 116 and 226, so the last one ends
            // at 330.
            const QRect r(6 + i * 110, 6, 104, 32);
            const ElementColors c = s.categoryButtonColors(e[i]);
            if (c.fill.isValid()) {
                s.drawCategoryButton(p, r, e[i]);
                p.setPen(c.text);
            } else {
                p.fillRect(r, palette().color(QPalette::Button));
                p.setPen(palette().color(QPalette::ButtonText));
            }
            p.drawText(r, Qt::AlignCenter, QString::fromLatin1(captions[i]));
        }
    }
};

// Returns a new top-level window that the caller owns. Only the first tab has content; the other
// two show the tab bar under each style.
QWidget *sampleWindow()
{
    auto *w = new QWidget;
    w->setWindowTitle(QStringLiteral("Taviron – Stilprobe"));
    auto *outer = new QVBoxLayout(w);
    auto *tabs = new QTabWidget;
    outer->addWidget(tabs);
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("Invokation"));
    tabs->addTab(new QWidget, QStringLiteral("Herbeirufung"));
    tabs->addTab(new QWidget, QStringLiteral("Geisterruf"));
    auto *l = new QVBoxLayout(page);
    auto *gb = new QGroupBox(QStringLiteral("Beschwörung"));
    auto *g = new QVBoxLayout(gb);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Dämon:")));
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("Heshthot"), QStringLiteral("Karmanath")});
    row->addWidget(combo);
    row->addWidget(new QSpinBox);
    g->addLayout(row);
    g->addWidget(new QCheckBox(QStringLiteral("Wahrer Name bekannt")));
    g->addWidget(new QRadioButton(QStringLiteral("Invocatio Minor")));
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 8);
    slider->setTickPosition(QSlider::TicksBelow);
    g->addWidget(slider);
    auto *edit = new QLineEdit(QStringLiteral("Eingabe"));
    g->addWidget(edit);
    // A disabled line edit and, further down, a disabled button show each style's disabled look
    // next to the enabled ones.
    auto *disabled = new QLineEdit(QStringLiteral("gesperrt"));
    disabled->setEnabled(false);
    g->addWidget(disabled);
    l->addWidget(gb);
    auto *list = new QListWidget;
    list->addItems({QStringLiteral("Eintrag 1"), QStringLiteral("Eintrag 2"), QStringLiteral("Eintrag 3")});
    // Row 1 is selected so the picture shows the selection colour.
    list->setCurrentRow(1);
    list->setMaximumHeight(70);
    l->addWidget(list);
    l->addWidget(new ElementStrip);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("&OK")));
    auto *off = new QPushButton(QStringLiteral("Gesperrt"));
    off->setEnabled(false);
    buttons->addWidget(off);
    l->addLayout(buttons);
    w->resize(420, 460);
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // savePerStyle() calls sampleWindow() again after each style is set, so every picture shows a
    // freshly built window.
    preview::savePerStyle(preview::outDir(argc, argv), QString(), sampleWindow);
    return 0;
}
