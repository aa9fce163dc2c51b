// Builds a small calculator with the section form builder, every kind of row
// and a result panel of rich labels, and saves a picture of it under each
// visual style: sectionpreview OUTDIR
#include "preview.h"
#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "platform/styles.h"
#include "core/numbers.h"
#include "summoning/sectionbuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

class Preview : public QWidget {
public:
    Preview()
    {
        auto *h = new QHBoxLayout(this);
        h->setContentsMargins(0, 0, 0, 0);
        auto *panel = new QWidget;
        panel->setFixedWidth(185);
        h->addWidget(panel);
        const char *names[] = {"title", "spell", "zfw", "zfp", "b", "k", "cost"};
        int top = 16;
        for (const char *n : names) {
            auto *l = new THTMLabel(panel);
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(13);
            l->setFont(f);
            l->setGeometry(16, top, 153, 19);
            l->setFontColor(platform::StyleServices().GetStyleFontColor(platform::sfTextLabelNormal));
            labels[QString::fromLatin1(n)] = l;
            top += 23;
        }
        labels[QStringLiteral("title")]->setHTMLText(QStringLiteral("<B>Invocatio Integra</B>"));
        labels[QStringLiteral("spell")]->setHTMLText(QStringLiteral("(MU/MU/CH)<IND x=\"90\">19 Asp"));

        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto *content = new QWidget;
        scroll->setWidget(content);
        h->addWidget(scroll, 1);

        container = new TContainer(content, 4);
        container->OnChange = [this](QObject *) { update(); };
        container->makeSection(QStringLiteral("Ritual"), 4);
        container->makeButtonLines(QString(), true, QStringLiteral("Der Zauber"));
        container->makeButton(QStringLiteral("Invocatio Minor"), QString(), 1, false);
        container->makeButton(QStringLiteral("Invocatio Maior"), QString(), 2, false);
        container->makeButton(QStringLiteral("Invocatio Integra"), QString(), 3, true);
        container->setZfw([](int v) { return v == 3 ? 7 : 0; });
        container->makeCheckbox(QStringLiteral("Blutopfer"), QStringLiteral("Intelligentes Wesen"), QString(), 7, 0);
        container->setZfw(1);
        container->makeSpinEdit(QStringLiteral("Vorbereitung (1 Tag)"), QString(), 4, -1, 10000);
        container->makeCaption(QStringLiteral("TaP* Malen/Zeichnen +"), true);
        container->setBK([](int v, int, int &b, int &k) {
            b = v < 0 ? 3 : -numbers::roundHalfAway(v / 2.0L);
            k = 0;
        });
        container->makeSection(QStringLiteral("Wesen"), 4);
        TComboBox *demons = container->makeCombobox(QStringLiteral("Dämon"), QString(), true);
        demons->addItems({QStringLiteral("Heshthot"), QStringLiteral("Karmanath")});
        demons->setCurrentIndex(0);
        container->makeCaption(QStringLiteral("Diener des Blakharaz (Blakharaz), Basiskosten: 7"), false);
        container->setBK([](int, int, int &b, int &k) {
            b = 2;
            k = 4;
        });
        TTrackBar *name = container->makeTrackbar(QStringLiteral("Wahrer Name"), QString(), 0, 7, 0);
        container->makeTbCaptionNumber(QStringLiteral("Keiner"), -7, false);
        container->setBK(-1, 0, -0.334f, 0);
        container->setBoundK(-2, 0);
        name->setValue(3);
        container->makeSection(QStringLiteral("Ausrüstung"), 4);
        container->makeTrackbar(QStringLiteral("Geschenk\r\n(Beschwörung)"), QString(), -7, 7, 0);
        container->makeTbCaptionNumber(QString(), 0, true);
        container->setBK(1, 0, 0, 0);
        TTrackBar *chalk = container->makeTrackbar(QStringLiteral("Zauberkreide"), QString(), 0, 7, 0);
        container->makeTbCaptionCustom({"Keine", "M", "A", "B", "C", "D", "E", "F"}, {0, 3, -1, 0, -1, -1, -2, -3},
                                       {0, 3, 0, 0, 0, -1, -1, -2}, false);
        container->setBK(1, 0, 1, 0);
        chalk->setValue(4);
        container->makeButtonLines(QStringLiteral("Kleidung"), false, QString());
        container->makeButton(QStringLiteral("-0"), QString(), 0, false);
        container->makeButton(QStringLiteral("-1"), QString(), -1, true);
        container->makeButton(QStringLiteral("-2"), QString(), -2, false);
        container->setBK(1, 0, 1, 0);
        container->makeSection(QStringLiteral("Dienst"), 4);
        TTrackBar *time = container->makeTrackbar(QStringLiteral("Basiszeit"), QString(), 0, 8, 0);
        container->makeTbCaptionCustom({"50KR", "1SR", "1 Stunde", "8 Stunden", "1 Tag", "Woche", "Monat", "Jahr", "perm."},
                                       {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true);
        container->setAsp([](int v, int, float &, float &basismod, int &basisasp, int &) {
            basismod = float(std::pow(2.0, v - 5));
            basisasp = 2;
        });
        time->setValue(6);
        QCheckBox *bound = container->makeCheckbox(QStringLiteral("Bindung"), QStringLiteral("Manifestiert"), QString(), 1, 0);
        container->setAsp(0.9f, 0, 0, 0);
        bound->setChecked(true);
        container->makeSpinEdit(QStringLiteral("Gegner"), QString(), 1, 1, 10000);
        container->setAsp(0, 0, 13, 0);
        container->getObj()->setEnabled(false);
        container->Done();
        refresh();
        resize(900, 1200);
    }
    ~Preview() override { delete container; }

    void refresh()
    {
        const TValues v = container->getValues();
        labels[QStringLiteral("zfw")]->setHTMLText(QStringLiteral("ZfW<IND x=\"90\"><B>") + numbers::signedText(v.ZfWmod) +
                                                   QStringLiteral("</B>"));
        labels[QStringLiteral("zfp")]->setHTMLText(QStringLiteral("Benötigt<IND x=\"90\"><B>") +
                                                   QString::number(v.zfp) + QStringLiteral(" ZfP*</B>"));
        labels[QStringLiteral("b")]->setHTMLText(QStringLiteral("Beschwörung<IND x=\"90\"><B>") +
                                                 numbers::signedText(v.bProbe) + QStringLiteral("</B>"));
        labels[QStringLiteral("k")]->setHTMLText(QStringLiteral("Kontrolle<IND x=\"90\"><B>") + numbers::signedText(v.kProbe) +
                                                 QStringLiteral("</B>   <I>(1x)</I>"));
        const int cost = numbers::roundHalfAway((v.C1BasisAsP * v.C1BasisMod + v.C1ConstAsP) * v.AsPglobalFac);
        THTMLabel *c = labels[QStringLiteral("cost")];
        c->setHTMLText(QStringLiteral("Dienst<IND x=\"90\"><B>") + QString::number(cost) +
                       QStringLiteral(" / 5 Asp</B>"));
        c->setTransparent(false);
        c->setColor(Qt::red);
        c->setFontColor(Qt::white);
    }

    TContainer *container;
    QHash<QString, THTMLabel *> labels;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    preview::savePerStyle(preview::outDir(argc, argv), QString(), [] { return new Preview; });
    return 0;
}
