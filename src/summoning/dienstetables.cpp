// The services the invocation and the spirit tab share: the combined
// services and the hints both tabs word alike.

#include "summoning/dienste.h"

#include <stdexcept>

namespace summoning {

using namespace Qt::StringLiterals;

namespace {

struct CommonHint {
    QString name;
    QString hint;
};

const QList<CommonHint> &commonHints()
{
    static const QList<CommonHint> list = {
        {.name = u"Alptraum"_s, .hint = u"Erzeugt einen Alptraum oder eine Alptraumwelt. \r\n7-13 Asp"_s},
        {.name = u"Beratung"_s,
         .hint = u"4 Asp: Garadanspiel \r\n6 Asp: Rätsellösung \r\n9 Asp: militärischer Ratschlag \r\n"
                 "12 Asp: Zwietracht säen \r\n15 Asp: Lehrmeister \r\n17 Asp: Geheimwissen "_s},
        {.name = u"Besessenheit"_s, .hint = u"7 Asp + 5 Asp Basiskosten "_s},
        {.name = u"Bewegung"_s,
         .hint = u"Das Wesen kann in Asp x GS Meilen einen Dienst ausführen. \r\n"
                 "Nicht benötigt für Diebstahl, Suche, Spionage, Transport "_s},
        {.name = u"Infektion"_s,
         .hint = u"Infiziert ein Opfer mit einer beherrschten Krankheit oder hebt sie auf. \r\n"
                 "Stufe der Krankheit in Asp "_s},
        {.name = u"Kampf"_s,
         .hint = u"Das Wesen kämpft gegen einen Gegner. \r\n13 Asp pro Gegner oder \r\n"
                 "49 Asp für beliebig viele Gegner "_s},
        {.name = u"Kontrolle über Element"_s,
         .hint = u"Kontrolle über ein Element. Reichweite: 3*Hörner Schritt \r\n"
                 "Leicht: frische Brise, Pflanze um einige Tage reifen lassen\r\n"
                 "Mittel: Eisskulptur formen, großes Feuer legen und unterhalten\r\n"
                 "Schwer: Erdbeben, Sturmflut\r\n5/11/23 AsP (leicht/mittel/schwer) \r\n"
                 "Asp*5: 5 Rechtmeilen Reichweite "_s},
        {.name = u"Kopfschmerzen"_s, .hint = u"KL,IN-3, 4 Asp "_s},
        {.name = u"Körperliche Hilfe"_s,
         .hint = u"Wesen führt körperlichen Dienst aus \r\n4 Asp + 3 Asp Basiskosten "_s},
        {.name = u"Lastentransport"_s, .hint = u"Wesen transportiert Lasten \r\n7 Asp + 2 Asp pro GS Meilen "_s},
        {.name = u"Schutz"_s,
         .hint = u"Das Wesen beschützt den Beschwörer \r\n2 Asp Basiskosten + 6 Asp pro Angreifer "_s},
        {.name = u"Spionage"_s,
         .hint = u"Das Wesen beobachtet ein Ziel. Muss das Ziel gesucht werden verwende Suche und Spionage \r\n"
                 "7 Asp "_s},
        {.name = u"Vernichtung"_s, .hint = u"Das Wesen vernichtet ein Opfer \r\n27 Asp "_s},
        {.name = u"Wache"_s, .hint = u"Wesen bewacht Ort und lässt nur genannte Personen passieren \r\n15 Asp "_s},
        {.name = u"Wahnsinn"_s,
         .hint = u"Erzeugt Einbildungen, Wahnvorstellungen oder kompletter Wahnsinn \r\n"
                 "7 Asp pro Tag oder 69 Asp für permanente Dauer "_s},
        {.name = u"Warte"_s, .hint = u"1 Asp "_s},
        {.name = u"Zauber"_s, .hint = u"Kosten des Zaubers in Asp, 1 pAsp = 20 Asp "_s},
        {.name = u"Zurückschicken"_s, .hint = u"Das Wesen verschwindet "_s},
        {.name = u"Eigener..."_s, .hint = u"Ein eigener Dienst... "_s},
    };
    return list;
}

} // namespace

const QString &commonHint(QStringView name)
{
    for (const CommonHint &h : commonHints())
        if (h.name == name)
            return h.hint;
    throw std::out_of_range("no common hint for service " + name.toString().toStdString());
}

const QList<CombinedService> &combinedServices()
{
    static const QList<CombinedService> list = {
        {.name = u"Besessenheit und Spionage"_s,
         .hint = u"7 Asp + 19 Asp Basiskosten "_s,
         .first = u"Besessenheit"_s,
         .second = u"Spionage"_s},
        {.name = u"Bewegung und Beratung"_s,
         .hint = u"Beratung in GS x Asp Meilen \r\n"_s + commonHint(u"Beratung"),
         .first = u"Bewegung"_s,
         .second = u"Beratung"_s},
        {.name = u"Bewegung und Spionage"_s,
         .hint = u"Spionage in GS x Asp Meilen, 7 Asp Basiskosten "_s,
         .first = u"Bewegung"_s,
         .second = u"Spionage"_s},
        {.name = u"Suchen und Besessenheit"_s,
         .hint = u"Wesen sucht eine Person und ergreift von ihr Besitz \r\n7 Asp + 5 Asp Basiskosten + Suchkosten "_s,
         .first = u"Suche"_s,
         .second = u"Besessenheit"_s,
         .showName2 = true},
        {.name = u"Suchen und Stehlen"_s,
         .hint = u"Wesen sucht und stiehlt ein Objekt \r\n7 Asp + Suchkosten "_s,
         .first = u"Suche"_s,
         .second = u"Diebstahl"_s,
         .showName2 = true},
        {.name = u"Suchen und Infizieren"_s,
         .hint = commonHint(u"Infektion") + u"+Suchkosten "_s,
         .first = u"Suche"_s,
         .second = u"Infektion"_s},
        {.name = u"Suchen und Vernichten"_s,
         .hint = u"Das Wesen sucht und vernichtet ein Opfer \r\n27 Asp + Suchkosten"_s,
         .first = u"Suche"_s,
         .second = u"Vernichtung"_s},
        {.name = u"Verführung und Vernichtung"_s,
         .hint = u"Das Wesen verführt ein Opfer, um es anschließend zu vernichten \r\n34 Asp + 4 Asp pro W6 Tage "_s,
         .first = u"Verführung"_s,
         .second = u"Vernichtung"_s,
         .showName1 = true},
        {.name = u"Verführung und Wahnsinn"_s,
         .hint = u"Das Wesen verführt ein Opfer, um es in den Wahnsinn zu treiben \r\n"
                 "Verführung: 7 Asp + 4 Asp pro W6 Tage \r\n"
                 "Wahnsinn: 7 Asp pro Tag oder 69 Asp für permanente Dauer "_s,
         .first = u"Verführung"_s,
         .second = u"Wahnsinn"_s,
         .showName1 = true,
         .showName2 = true},
    };
    return list;
}

} // namespace summoning
