// The invocation tab's services: the section "Dienst" with its general rows
// and one group of rows per service, the catalogue, which services a demon
// offers, the rules that show, hide and rename rows when a service is chosen,
// and the prices.

#include "summoning/frameinvocatio.h"

#include "components/combobox.h"
#include "components/trackbar.h"
#include "core/datafile.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kOwnService = QStringLiteral("Eigener...");

const QString kHintBindung = QStringLiteral(
    "Bindet einen Dämon, benötigt SF Dämonenbindung I/II \r\nGesinnung +3 bei Bindung an Ort \r\n"
    "Gesinnung +6 bei Bindung an Person \r\nGesinnung +9 bei Bindung an Gegenstand \r\n2 Asp ");
const QString kHintBeratung = QStringLiteral(
    "4 Asp: Garadanspiel \r\n6 Asp: Rätsellösung \r\n9 Asp: militärischer Ratschlag \r\n12 Asp: Zwietracht säen \r\n"
    "15 Asp: Lehrmeister \r\n17 Asp: Geheimwissen ");

// Const, base and factor rows of a service: the constant AsP, the base AsP
// (scaled by the base time) or the factor on the base AsP, each the row's
// value times f.
struct AspRule {
    float globalmod, basismod, basisasp, constasp;
};
constexpr AspRule constant(float f) { return {0, 0, 0, f}; }
constexpr AspRule base(float f) { return {0, 0, f, 0}; }
constexpr AspRule factor(float f) { return {0, f, 0, 0}; }
} // namespace

void TframeInvocatio::buildServices()
{
    TContainer &c = *container;
    TSection &sec = *diensteSec;
    auto asp = [&c](const AspRule &r) { c.setAsp(r.globalmod, r.basismod, r.basisasp, r.constasp); };
    auto custom = [this](void (TframeInvocatio::*f)(int, int, PValues, QString &, QString &)) {
        return [this, f](int valB, int valK, PValues v, QString &s1, QString &s2) {
            (this->*f)(valB, valK, v, s1, s2);
        };
    };
    auto aspFunc = [this](void (TframeInvocatio::*f)(int, int, float &, float &, int &, int &)) {
        return [this, f](int valB, int valK, float &g, float &b, int &basp, int &casp) {
            (this->*f)(valB, valK, g, b, basp, casp);
        };
    };

    // 1. - 2. The service choice.
    dienste.clear();
    dienste.reserve(40);
    sec.setTag(-3);
    diensteCombo = c.makeCombobox(QStringLiteral("Dienst"), QString(), true);
    diensteCombo->setObjectName(QStringLiteral("diensteCombo"));
    diensteCaption = c.makeCaption(QStringLiteral("(Sonderdienst)"), true);
    diensteCaption->setObjectName(QStringLiteral("diensteCaption"));
    diensteCaption->hide();
    c.setCustomFunc(custom(&TframeInvocatio::dienstFunc));
    diensteCombo->OnChange = [this](QObject *sender) { selectDienst(sender); };

    // 3. How the demon is bound.
    c.makeButtonLines(QStringLiteral("Bindung"), false, kHintBindung);
    c.makeButton(QStringLiteral("Normal"), kHintBindung, 0, true);
    c.makeButton(QStringLiteral("Gebunden"), kHintBindung, 1, false);
    c.makeButton(QStringLiteral("Manifestiert"), kHintBindung, 2, false);
    c.setAsp(aspFunc(&TframeInvocatio::bindungFunc));
    bindungobj = c.getObj();

    // 4.
    sec.setTag(-2);
    c.makeTrackbar(QStringLiteral("Gesinnung"),
                   QStringLiteral("Die Gesinnung des Befehls. \r\nZant soll Lebewesen nur verletzen: +7 \r\n"
                                  "Zant darf alle Anwesenden töten: -3"),
                   -3, 7, 0);
    c.makeTbCaptionNumber(QString(), 0, true);
    c.setBK(0, 0, 1, 0);

    // 5. - 6. Base time and duration.
    sec.setTag(-1);
    BasiszeitTB = c.makeTrackbar(QStringLiteral("Basiszeit"),
                                 QStringLiteral("Jede Änderung der Basiszeit verdoppelt/halbiert die Dienstkosten "),
                                 0, 8, 0);
    BasiszeitTB->setObjectName(QStringLiteral("BasiszeitTB"));
    c.makeTbCaptionCustom(basisdauerCaptions(), {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true);
    c.setCustomFunc(custom(&TframeInvocatio::basiszeitFunc));
    basiszeitobj = c.getObj();
    c.makeTrackbar(QStringLiteral("Dauer"),
                   QStringLiteral("Die Dauer des Dienstes erschwert die Kontrolle, wenn der Dämon nicht "
                                  "gebunden/manifestiert ist "),
                   0, 4, 1);
    c.makeTbCaptionCustom({QStringLiteral("50KR"), QStringLiteral("1SR"), QStringLiteral("1 Stunde"),
                           QStringLiteral("8 Stunden"), QStringLiteral("1 Tag")},
                          {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, false);
    c.setBK(0, 0, 1, 0);
    dauerObj = c.getObj();

    // 7. The services, each followed by its rows (which carry its number).
    auto addDienst = [this, &sec](const QString &name, const QString &hint, int basis, bool noDauer,
                                  bool alwaysAvailable, bool noGesinnung, bool special, int fixkosten,
                                  int basiskosten) {
        const int n = int(dienste.size());
        auto d = std::make_unique<TDienst>();
        d->setNum(n);
        d->setName(name);
        d->setName1(name);
        d->setBasis(basis);
        d->setBasiskosten(basiskosten);
        d->setFixkosten(fixkosten);
        d->setNoDauer(noDauer);
        d->setAlwaysAvailable(alwaysAvailable);
        d->setNoGesinnung(noGesinnung);
        d->setSpecial(special);
        d->setHint(hint + basisdauerText(basis));
        dienste.push_back(std::move(d));
        sec.setTag(n);
        return n;
    };
    auto buttons = [&c](const QString &title, const QString &hint,
                        std::initializer_list<std::pair<const char *, int>> list,
                        std::initializer_list<QString> hints = {}) {
        c.makeButtonLines(title, false, hint);
        auto h = hints.begin();
        bool first = true;
        for (const auto &[caption, tag] : list) {
            c.makeButton(QString::fromUtf8(caption), h != hints.end() ? *h++ : hint, tag, first);
            first = false;
        }
    };
    auto spin = [&c](const QString &title, const QString &hint, int v, int max, const QString &caption) {
        c.makeSpinEdit(title, hint, v, 1, max);
        if (!caption.isEmpty())
            c.makeCaption(caption, true);
    };

    QString h = QStringLiteral("Erzeugt einen Alptraum oder eine Alptraumwelt. \r\n7-13 Asp");
    addDienst(QStringLiteral("Alptraum"), h, -1, false, false, false, true, 0, 0);
    buttons(QStringLiteral("Art"), QStringLiteral("Alpdruck: 7 Asp\r\nAlptraumwelt: 13 Asp"),
            {{"Alpdruck", 7}, {"Alptraumwelt", 13}},
            {QStringLiteral("MR-Probe, sonst Regerneration -1, Talente/Zauber +3 am nächsten Morgen \r\n7 Asp"),
             QStringLiteral("Alptraumwelt nach Wunsch des Beschwörers, das Opfer muss bereits schlafen \r\n13 Asp")});
    asp(constant(1));

    const int beratung = addDienst(QStringLiteral("Beratung"), kHintBeratung, 2, false, false, false, false, 0, 0);
    c.makeTrackbar(QStringLiteral("Komplexität"), kHintBeratung, 0, 5, 0);
    c.makeTbCaptionCustom({QStringLiteral("Garadan"), QStringLiteral("Rätsel"), QStringLiteral("Milit. Rat"),
                           QStringLiteral("Zwietracht säen"), QStringLiteral("Lehrmeister"),
                           QStringLiteral("Geheimwissen")},
                          {4, 6, 9, 12, 15, 17}, {4, 6, 9, 12, 15, 17}, true);
    asp(base(1));

    h = QStringLiteral("Das Wesen benutzt eine seiner Fähigkeiten. \r\n10 Asp für einmaligen Einsatz (Schreckgestalt) "
                       "\r\n+11 Asp für aufrechtzuerhaltende Fähigkeiten (Untotenaktivierung) ");
    addDienst(QStringLiteral("Bereitstellung von Fähigkeiten"), h, 1, false, false, false, true, 11, 10);
    buttons(QStringLiteral("Einsatz"), h, {{"Einmalig", 0}, {"Aufrechterhalten", 1}});
    bereitstellungobj = c.getObj();

    const int besessenheit = addDienst(QStringLiteral("Besessenheit"), QStringLiteral("7 Asp + 5 Asp Basiskosten "), 2,
                                       false, false, false, true, 7, 5);

    h = QStringLiteral("Das Wesen kann in Asp x GS Meilen einen Dienst ausführen. \r\n"
                       "Nicht benötigt für Diebstahl, Suche, Spionage, Transport ");
    const int bewegung = addDienst(QStringLiteral("Bewegung"), h, -1, false, false, false, true, 0, 0);
    spin(QStringLiteral("Entfernung"), h, 1, 100000, QStringLiteral("x GS Meilen"));
    asp(constant(1));

    addDienst(QStringLiteral("Bindung"), kHintBindung, 5, true, false, true, true, 0, 2);
    buttons(QStringLiteral("Bindung an"), kHintBindung, {{"Ort", 3}, {"Person", 6}, {"Gegenstand", 9}});
    c.setBK(0, 0, 1, 0);

    const int diebstahl = addDienst(
        QStringLiteral("Diebstahl"),
        QStringLiteral("Wesen stielt ein Objekt. Muss das Objekt noch gesucht werden, siehe Suchen und Stehlen. \r\n"
                       "7 Asp "),
        2, false, false, false, false, 0, 7);

    h = QStringLiteral("Zusätzliche Dienste für gebundene/manifestierte Wesen. \r\n+5 pro Dienst. \r\n"
                       "6 Asp für niedere, 10 Asp für gehörnte Dämonen ");
    addDienst(QStringLiteral("Gefolgschaft"), h, -1, false, false, false, false, 0, 0);
    c.makeSpinEdit(QStringLiteral("Dienste"), h, 2, 1, 1000000);
    c.setBK(0, 0, 5, 0);

    h = QStringLiteral("Infiziert ein Opfer mit einer beherrschten Krankheit oder hebt sie auf. \r\n"
                       "Stufe der Krankheit in Asp ");
    const int infektion = addDienst(QStringLiteral("Infektion"), h, -1, false, false, false, false, 0, 0);
    spin(QStringLiteral("Stufe"), h, 1, 10000, QStringLiteral("Stufe der Krankheit"));
    asp(constant(1));

    h = QStringLiteral("Das Wesen kämpft gegen einen Gegner. \r\n13 Asp pro Gegner oder \r\n"
                       "49 Asp für beliebig viele Gegner ");
    addDienst(QStringLiteral("Kampf"), h, 0, false, false, false, true, 0, 0);
    spin(QStringLiteral("Gegner"), h, 1, 10000, QString());
    c.setAsp(aspFunc(&TframeInvocatio::kampfAspFunc));
    kampfendless = c.makeCheckbox(QString(), QStringLiteral("Unbegrenzt viele Gegner"), h, 49, 0);
    kampfendless->setObjectName(QStringLiteral("kampfendless"));
    asp(base(1));

    h = QStringLiteral("Kontrolle über ein Element. Reichweite: 3*Hörner Schritt \r\n"
                       "Leicht: frische Brise, Pflanze um einige Tage reifen lassen\r\n"
                       "Mittel: Eisskulptur formen, großes Feuer legen und unterhalten\r\n"
                       "Schwer: Erdbeben, Sturmflut\r\n5/11/23 AsP (leicht/mittel/schwer) \r\n"
                       "Asp*5: 5 Rechtmeilen Reichweite ");
    addDienst(QStringLiteral("Kontrolle über Element"), h, 1, false, false, false, false, 0, 0);
    buttons(QStringLiteral("Stärke"), h, {{"leicht", 5}, {"mittel", 11}, {"schwer", 23}});
    asp(base(1));
    c.makeCheckbox(QStringLiteral("Reichweite"), QStringLiteral("5 Rechtmeilen kontrollieren"), h, 5, 1);
    asp(factor(1));

    h = QStringLiteral("Der Dämon kontrolliert andere Wesen \r\n7 Asp + 7 Asp Basiskosten für TaW (Wesenskontrolle) "
                       "Wesen ");
    addDienst(QStringLiteral("Kontrolle über Wesen"), h, 1, false, false, false, false, 7, 7);
    spin(QStringLiteral("Anzahl"), h, 1, 10000, QStringLiteral("x TaW Wesen"));
    asp(base(7));

    addDienst(QStringLiteral("Kopfschmerzen"), QStringLiteral("KL,IN-3, 4 Asp "), 4, false, false, false, false, 0, 4);
    addDienst(QStringLiteral("Körperliche Hilfe"),
              QStringLiteral("Wesen führt körperlichen Dienst aus \r\n4 Asp + 3 Asp Basiskosten "), 1, false, false,
              false, true, 4, 3);

    h = QStringLiteral("Wesen transportiert Lasten \r\n7 Asp + 2 Asp pro GS Meilen ");
    addDienst(QStringLiteral("Lastentransport"), h, -1, false, false, false, false, 7, 0);
    spin(QStringLiteral("Strecke"), h, 1, 10000, QStringLiteral("x GS Meilen"));
    asp(constant(2));

    addDienst(QStringLiteral("Manifestation"),
              QStringLiteral("Dämon wird manifestiert und verschwindet nicht nach Erfüllung der Dienste. \r\n"
                             "Benötigt SF Dämonenbindung I/II \r\n10 Asp"),
              -1, true, false, true, false, 0, 0);
    addDienst(QStringLiteral("Paktvermittlung"),
              QStringLiteral("Der Dämon stellt eine Verbindung zu seinem Erzdämon her. \r\n"
                             "Die Kontrolle ist je nach Erzdämon erschwert (siehe Regelwerk, Paktvermittlung) \r\n"
                             "7 Asp "),
              -1, false, true, false, false, 7, 0);

    h = QStringLiteral("Das Wesen beschützt den Beschwörer \r\n2 Asp Basiskosten + 6 Asp pro Angreifer ");
    addDienst(QStringLiteral("Schutz"), h, 0, false, false, false, false, 0, 2);
    spin(QStringLiteral("Angreifer"), h, 1, 100000, QStringLiteral("Angreifer"));
    asp(constant(6));

    const int spionage = addDienst(
        QStringLiteral("Spionage"),
        QStringLiteral("Das Wesen beobachtet ein Ziel. Muss das Ziel gesucht werden verwende Suche und Spionage \r\n"
                       "7 Asp "),
        1, false, false, false, false, 0, 7);

    const int suche = addDienst(QStringLiteral("Suche"),
                                QStringLiteral("Suche nach einer bekannten Person oder Gegenstand \r\n"
                                               "4/15/62 AsP (klein/mittel/kethmorweit) \r\n"
                                               "+7/17/27 AsP (nah/mittelfern/fern)"),
                                -1, false, false, false, false, 0, 0);
    h = QStringLiteral("klein: 1 Rechtmeile, 4 Asp \r\nmittel: 9 Rechtmeilen, 15 Asp \r\nkethmorweit: 62 Asp ");
    buttons(QStringLiteral("Suchbereich"), h, {{"klein", 4}, {"mittel", 15}, {"kethmorweit", 62}});
    asp(constant(1));
    h = QStringLiteral("nah: 1 Meile, 7 Asp \r\nmittelfern: 10 Meilen, 17 Asp \r\nfern: mehr als 10 Meilen, 27 Asp ");
    buttons(QStringLiteral("Entfernung"), h, {{"nah", 7}, {"mittelfern", 17}, {"fern", 27}});
    asp(constant(1));

    h = QStringLiteral("Es können mehrere Personen transportiert werden falls das Wesen dazu körperlich in der Lage "
                       "ist \r\n11 Asp (19 Asp ohne Beschwörer) +4 AsP pro GS Meilen und Person");
    addDienst(QStringLiteral("Transport"), h, -1, false, false, false, false, 0, 0);
    buttons(QStringLiteral("Beschwörer"), h, {{"mit Beschwörer", 11}, {"ohne Beschwörer", 19}});
    asp(constant(1));
    spin(QStringLiteral("Anzahl"), h, 1, 10000, QStringLiteral("GS Meilen * Personen"));
    asp(constant(4));

    h = QStringLiteral("Das Wesen benötigt eine Verführen-Probe +MR, um ein Opfer zu fast beliebigen Aktionen zu "
                       "bringen 7 Asp + 4 Asp pro W6 Tage ");
    const int verfuehrung = addDienst(QStringLiteral("Verführung"), h, -1, false, false, false, false, 7, 0);
    spin(QStringLiteral("Dauer"), h, 1, 10000, QStringLiteral("W6 Tage"));
    asp(constant(4));

    const int vernichtung = addDienst(QStringLiteral("Vernichtung"), QStringLiteral("Das Wesen vernichtet ein Opfer \r\n27 Asp "),
                                      -1, false, false, false, false, 27, 0);
    addDienst(QStringLiteral("Wache"), QStringLiteral("Wesen bewacht Ort und lässt nur genannte Personen passieren \r\n15 Asp "),
              4, false, false, false, true, 0, 15);

    h = QStringLiteral("Erzeugt Einbildungen, Wahnvorstellungen oder kompletter Wahnsinn \r\n"
                       "7 Asp pro Tag oder 69 Asp für permanente Dauer ");
    const int wahnsinn = addDienst(QStringLiteral("Wahnsinn"), h, -1, false, false, false, false, 0, 0);
    wahnsinnpermanent = c.makeCheckbox(QStringLiteral("Dauer"), QStringLiteral("Permanente Wirkung"), h, 69, 0);
    wahnsinnpermanent->setObjectName(QStringLiteral("wahnsinnpermanent"));
    asp(constant(1));
    spin(QString(), h, 1, 100000, QStringLiteral("Tage"));
    asp(constant(7));
    wahnsinnTage = c.getObj();

    addDienst(QStringLiteral("Warte"), QStringLiteral("1 Asp "), 2, false, false, false, true, 0, 1);

    h = QStringLiteral("Kosten des Zaubers in Asp, 1 pAsp = 20 Asp ");
    addDienst(QStringLiteral("Zauber"), h, -1, false, false, false, false, 0, 0);
    spin(QStringLiteral("Zauberkosten"), h, 1, 10000, QStringLiteral("Asp"));
    asp(constant(1));

    addDienst(QStringLiteral("Zurückschicken"), QStringLiteral("Das Wesen verschwindet "), -1, false, false, false,
              true, 0, 0);

    // 8. Combined services: the rows of both parts, no rows of their own.
    auto addKombiDienst = [this](const QString &name, const QString &hint, int first, int second, bool showName1,
                                 bool showName2) {
        const TDienst &a = *dienste[size_t(first)];
        auto d = std::make_unique<TDienst>();
        d->setNum(a.Num());
        d->setName(name);
        d->setName1(a.Name1());
        d->setBasis(a.Basis());
        d->setBasiskosten(a.Basiskosten());
        d->setFixkosten(a.Fixkosten());
        d->setSecond(dienste[size_t(second)].get());
        d->setShowName1(showName1);
        d->setShowName2(showName2);
        d->setHint(hint + basisdauerText(a.Basis()));
        dienste.push_back(std::move(d));
    };
    addKombiDienst(QStringLiteral("Besessenheit und Spionage"), QStringLiteral("7 Asp + 19 Asp Basiskosten "),
                   besessenheit, spionage, false, false);
    addKombiDienst(QStringLiteral("Bewegung und Beratung"), QStringLiteral("Beratung in GS x Asp Meilen \r\n") + kHintBeratung,
                   bewegung, beratung, false, false);
    addKombiDienst(QStringLiteral("Bewegung und Spionage"),
                   QStringLiteral("Spionage in GS x Asp Meilen, 7 Asp Basiskosten "), bewegung, spionage, false,
                   false);
    addKombiDienst(QStringLiteral("Suchen und Besessenheit"),
                   QStringLiteral("Wesen sucht eine Person und ergreift von ihr Besitz \r\n"
                                  "7 Asp + 5 Asp Basiskosten + Suchkosten "),
                   suche, besessenheit, false, true);
    addKombiDienst(QStringLiteral("Suchen und Stehlen"),
                   QStringLiteral("Wesen sucht und stiehlt ein Objekt \r\n7 Asp + Suchkosten "), suche, diebstahl,
                   false, true);
    addKombiDienst(QStringLiteral("Suchen und Infizieren"),
                   QStringLiteral("Infiziert ein Opfer mit einer beherrschten Krankheit oder hebt sie auf. \r\n"
                                  "Stufe der Krankheit in Asp +Suchkosten "),
                   suche, infektion, false, false);
    addKombiDienst(QStringLiteral("Suchen und Vernichten"),
                   QStringLiteral("Das Wesen sucht und vernichtet ein Opfer \r\n27 Asp + Suchkosten"), suche,
                   vernichtung, false, false);
    addKombiDienst(QStringLiteral("Verführung und Vernichtung"),
                   QStringLiteral("Das Wesen verführt ein Opfer, um es anschließend zu vernichten \r\n"
                                  "34 Asp + 4 Asp pro W6 Tage "),
                   verfuehrung, vernichtung, true, false);
    addKombiDienst(QStringLiteral("Verführung und Wahnsinn"),
                   QStringLiteral("Das Wesen verführt ein Opfer, um es in den Wahnsinn zu treiben \r\n"
                                  "Verführung: 7 Asp + 4 Asp pro W6 Tage \r\n"
                                  "Wahnsinn: 7 Asp pro Tag oder 69 Asp für permanente Dauer "),
                   verfuehrung, wahnsinn, true, true);

    // 9. - 10. Sorted, with the own service last.
    sortDienste(dienste, 0, int(dienste.size()) - 1);
    h = QStringLiteral("Ein eigener Dienst... ");
    addDienst(kOwnService, h, -1, false, true, false, false, 0, 0);
    spin(QStringLiteral("Kosten"), h, 1, 100000, QStringLiteral("Asp"));
    asp(constant(1));
}

// ---------------------------------------------------------------------------
// Choosing a demon's services

void TframeInvocatio::offerServices()
{
    const int chosenIndex = diensteCombo->currentIndex();
    const TDienst *chosen = chosenIndex >= 0 && chosenIndex < dienstItems.size() ? dienstItems[chosenIndex] : nullptr;
    diensteCombo->clear();
    dienstItems.clear();
    for (const auto &d : dienste) {
        if (!d)
            continue;
        d->setSpecialHere(!knowsService(*demon, d->Name()) && !d->AlwaysAvailable());
        if (d->SpecialHere() && !d->Special())
            continue;
        diensteCombo->addItem(d->Name());
        dienstItems.append(d.get());
        if (d.get() == chosen)
            diensteCombo->setCurrentIndex(int(dienstItems.size()) - 1);
    }
    if (diensteCombo->currentIndex() < 0 && diensteCombo->count() > 0)
        diensteCombo->setCurrentIndex(0);
    // The service shown is the service computed.
    const int index = diensteCombo->currentIndex();
    if (index < 0)
        dienst = nullptr;
    else if (dienstItems[index] != dienst)
        selectDienst(nullptr);
    // The demon decides whether the service is a special one.
    showSpecial();
}

void TframeInvocatio::showSpecial()
{
    const bool special = dienst && dienst->SpecialHere();
    diensteCaption->setVisible(special);
    QString hint;
    if (dienst)
        hint = dienst->Hint() + (special ? QStringLiteral("\r\nSonderdienst: doppelte Kosten ") : QString());
    diensteSec->Objects().first()->setHint(hint);
}

int TframeInvocatio::serviceBaseTime() const
{
    if (!dienst)
        return 0;
    int t = dienst->Basis();
    if (dienst->Second() && dienst->Second()->Basis() > t)
        t = dienst->Second()->Basis();
    return t;
}

void TframeInvocatio::selectDienst(QObject *sender)
{
    const int index = diensteCombo->currentIndex();
    if (index < 0 || index >= dienstItems.size() || dienstItems[index] == dienst)
        return;
    {
        Quiet hold(*this);
        dienst = dienstItems[index];
        showSpecial();
        TDienst *second = dienst->Second();
        const bool timed = dienst->Basis() >= 0 || (second && second->Basis() >= 0);
        for (TSectionObj *o : diensteSec->Objects()) {
            const int t = o->Tag();
            bool shown = t < -2 || (t == -2 && !dienst->noGesinnung()) || (t == -1 && timed);
            if (t == dienst->Num()) {
                shown = true;
                o->setChannel2(false);
                if (!o->Title().isEmpty())
                    o->setTitleExt(dienst->ShowName1() ? QStringLiteral(" (") + dienst->Name1() + u')' : QString());
            }
            if (second && t == second->Num()) {
                shown = true;
                o->setChannel2(true);
                if (!o->Title().isEmpty())
                    o->setTitleExt(dienst->ShowName2() ? QStringLiteral(" (") + second->Name() + u')' : QString());
            }
            o->setVisible(shown);
            if (t >= -2)
                o->reset();
        }
        // "Dauer" stands where "Basiszeit" does not.
        dauerObj->setVisible(!dauerObj->Visible());
        diensteSec->AlignHeight();
        if (timed)
            BasiszeitTB->setValue(serviceBaseTime());
    }
    ChangeValues(sender);
}

// ---------------------------------------------------------------------------
// Row functions of the services

void TframeInvocatio::dienstFunc(int, int, PValues v, QString &s1, QString &s2)
{
    if (!dienst)
        return;
    if (dienst->SpecialHere()) {
        v->AsPglobalFac = 2 * v->AsPglobalFac;
        s1 = QStringLiteral("Asp x2");
    }
    if (dienst->Name() == QLatin1String("Manifestation")) {
        manifestationFunc(v, s1, s2);
    } else if (dienst->Name() == QLatin1String("Paktvermittlung")) {
        v->C1ConstAsP = numbers::saturate(static_cast<long long>(v->C1ConstAsP) + dienst->Fixkosten());
        s1 = QString::number(dienst->Fixkosten()) + QStringLiteral(" Asp");
        // How hard the archdemon makes the control.
        const QString &domain = demon->Domain();
        int x = 7;
        if (domain == QLatin1String("Blakharaz") || domain == QLatin1String("Belhalhar") ||
            domain == QLatin1String("Belkelel") || domain == QLatin1String("Tasfarelel"))
            x = 3;
        else if (domain == QLatin1String("Amazeroth") || domain == QLatin1String("Belzhorash") ||
                 domain == QLatin1String("Lolgramoth") || domain == QLatin1String("Thargunitoth"))
            x = 5;
        v->kProbe = numbers::saturate(static_cast<long long>(v->kProbe) + x);
        s2 = QStringLiteral("+") + QString::number(x);
    } else {
        int f1 = dienst->Fixkosten();
        if (dienst->Name() == QLatin1String("Gefolgschaft"))
            f1 = demon->Horns() >= 1 ? 10 : 6;
        const int f2 = dienst->Second() ? dienst->Second()->Fixkosten() : 0;
        v->C1ConstAsP = numbers::saturate(static_cast<long long>(v->C1ConstAsP) + f1);
        v->C2ConstAsP = numbers::saturate(static_cast<long long>(v->C2ConstAsP) + f2);
        if (f1 > 0 && f2 > 0)
            s1 = QString::number(f1) + u'+' + QString::number(f2) + QStringLiteral(" Asp");
        else if (f1 > 0)
            s1 = QString::number(f1) + QStringLiteral(" Asp");
        else if (f2 > 0)
            s1 = QString::number(f2) + QStringLiteral(" Asp");
    }
}

void TframeInvocatio::manifestationFunc(PValues v, QString &s1, QString &s2)
{
    v->C1ConstAsP = numbers::saturate(static_cast<long long>(v->C1ConstAsP) + 10);
    s1 = QStringLiteral("10 Asp");
    const int k = roundHalfAway(static_cast<long double>(demon->HS()) / 2);
    v->kProbe = numbers::saturate(static_cast<long long>(v->kProbe) + k);
    s2 = QStringLiteral("+") + QString::number(k);
}

void TframeInvocatio::bindungFunc(int valB, int, float &globalmod, float &, int &, int &)
{
    if (hoehereBindungObj->val() == 0 && valB == 2)
        globalmod = 0.9f;
    dauerObj->setEnabled(valB == 0 && (!dienst || !dienst->NoDauer()));
}

void TframeInvocatio::basiszeitFunc(int valB, int, PValues v, QString &s1, QString &s2)
{
    if (!dienst)
        return;
    const int p = valB;
    const TDienst *second = dienst->Second();
    const bool secondTimed = second && second->Basis() >= 0;

    // 1. Whose base time it is, when the row shows a name.
    QString ext;
    if (dienst->ShowName1() && dienst->Basis() >= 0 && !secondTimed)
        ext = QStringLiteral("\r\n(") + dienst->Name1() + u')';
    else if (dienst->ShowName2() && secondTimed && dienst->Basis() < 0)
        ext = QStringLiteral("\r\n(") + second->Name1() + u')';
    if (ext != basiszeitobj->TitleExt())
        basiszeitobj->setTitleExt(ext);

    // 2. - 3. Each step of base time doubles or halves the base costs.
    const int d1 = p - dienst->Basis();
    const int d2 = p - (second ? second->Basis() : 0);
    v->C1BasisMod *= std::ldexp(1.0, d1);
    v->C2BasisMod *= std::ldexp(1.0, d2);
    const int b1 = dienst->Basiskosten();
    const int b2 = second ? second->Basiskosten() : 0;
    v->C1BasisAsP = numbers::saturate(static_cast<long long>(v->C1BasisAsP) + b1);
    v->C2BasisAsP = numbers::saturate(static_cast<long long>(v->C2BasisAsP) + b2);

    // 4.
    if (b1 > 0 || b2 > 0) {
        s1 = QString::number(roundHalfAway(std::ldexp(static_cast<long double>(b1), d1) +
                                           std::ldexp(static_cast<long double>(b2), d2))) +
             QStringLiteral(" Asp");
    } else {
        const int e = dienst->Basis() < 0 ? d2 : secondTimed ? std::max(d1, d2) : d1;
        s1 = e >= 0 ? QStringLiteral("Asp x") + QString::number(roundHalfAway(std::ldexp(1.0L, e)))
                    : QStringLiteral("Asp /") + QString::number(roundHalfAway(std::ldexp(1.0L, -e)));
    }

    // 5. Bound and manifested demons pay no control penalty for the base time.
    if (bindungobj->val() == 0) {
        const int x = clamp(p, 0, 4);
        v->kProbe = numbers::saturate(static_cast<long long>(v->kProbe) + x);
        s2 = signedText(x);
    }
}

void TframeInvocatio::kampfAspFunc(int valB, int, float &, float &, int &basisasp, int &)
{
    if (!kampfendless->isChecked())
        basisasp = numbers::saturate(13LL * valB);
}

// ---------------------------------------------------------------------------
// The demon editor's list and the check of the database

void TframeInvocatio::addServiceNames(QStringList &list) const
{
    for (const auto &d : dienste)
        if (d && d->Name() != kOwnService)
            list.append(d->Name());
}

void TframeInvocatio::checkUnknownServices()
{
    if (!datafile)
        return;
    QStringList names;
    for (const auto &d : dienste)
        if (d)
            names.append(d->Name());
    for (const auto &demon : datafile->DemonList()) {
        if (!demon)
            continue;
        for (const QString &service : demon->Dienste()) {
            if (names.contains(service, Qt::CaseInsensitive))
                continue;
            platform::dialogs::taskMessageDlg(demon->Name(),
                                              QStringLiteral("Unbekannter Dienst: \"") + service +
                                                  QStringLiteral("\" (") + demon->Name() + u')',
                                              platform::dialogs::MsgType::Warning, platform::dialogs::mbOK);
        }
    }
}
