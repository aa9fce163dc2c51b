/*
 * Builds a combatant panel's label markup, hints, editor masks and menu captions as plain
 * functions of a combatant or its values, with no widget involved. Each label function returns a
 * LabelText pair: markup with inline tags such as <b>, <IND x=...> and <FONT>, and a plain hint
 * whose lines are joined by CR LF. The AT/PA and INI labels switch to a highlighted form only when
 * the actual values differ from the base ones. The editor helpers pad numbers through one shared
 * padNumber and build the mask, the start text and the number positions together, so the three
 * stay in step.
 */
#include "fight/fighterlabels.h"

#include "core/numbers.h"

namespace fight {

namespace {

// Every hint in this file breaks its lines with this constant, so hints use CR LF and never a bare
// newline.
const QString kCrLf = QStringLiteral("\r\n");

QString num(int v)
{
    return QString::number(v);
}

// Applied to names, weapon texts and status names before they enter markup; the hints take the
// same texts unescaped.
QString esc(const QString &s)
{
    return s.toHtmlEscaped();
}

} // namespace

LabelText nameLabel(const Combatant &c)
{
    const TWunden &w = c.Wunden();
    const int lep = c.LeP();
    QString state;
    QStringList lines;
    // Each applicable condition overwrites state and appends a line. The italic state is therefore
    // the last condition checked, while the hint keeps all of them.
    auto add = [&](const QString &s, const QString &line) {
        state = s;
        lines.append(line);
    };

    // Example: three wounds on the left arm and LeP 0 give the state "sterbend" and two hint
    // lines, the arm line first. Both arms at three wounds share one combined line instead of two.
    if (w[4] >= 3 && w[5] >= 3)
        add(QStringLiteral("Arme handlungsunfähig"), QStringLiteral("Arme handlungsunfähig: ") + num(w[4])
                                                         + QStringLiteral("Wunden am linken und ") + num(w[5])
                                                         + QStringLiteral(" am rechten Arm "));
    else if (w[4] >= 3)
        add(QStringLiteral("l. Arm handlungsunfähig"),
            QStringLiteral("Linker Arm handlungsunfähig: ") + num(w[4]) + QStringLiteral("Wunden am linken Arm "));
    else if (w[5] >= 3)
        add(QStringLiteral("r. Arm handlungsunfähig"),
            QStringLiteral("Rechter Arm handlungsunfähig: ") + num(w[5]) + QStringLiteral("Wunden am rechten Arm "));
    if (w[6] >= 3 || w[7] >= 3)
        add(QStringLiteral("Kampfunfähig"), QStringLiteral("Kampfunfähig: ") + num(w[6])
                                                + QStringLiteral("Wunden am linken und ") + num(w[7])
                                                + QStringLiteral(" am rechten Bein "));
    // LeP 1 to 5 makes the combatant unable to fight. LeP 0 and below is left to the dying check
    // at the end, which overrides every earlier state.
    if (lep >= 1 && lep <= 5)
        add(QStringLiteral("Kampfunfähig"), QStringLiteral("Kampfunfähig: LeP unter 5 "));
    // Each status effect that forbids fighting adds a line of its own, named after the effect.
    for (const TStatus &s : c.statusList())
        if (!s.canfight)
            add(QStringLiteral("Kampfunfähig"), QStringLiteral("Kampfunfähig: ") + s.name);
    if (w[1] >= 3)
        add(QStringLiteral("Bewusstlos"), QStringLiteral("Bewusstlos: ") + num(w[1]) + QStringLiteral(" am Kopf "));
    if (w[2] >= 3)
        add(QStringLiteral("Bewusstlos"), QStringLiteral("Bewusstlos: ") + num(w[2]) + QStringLiteral(" an der Brust "));
    if (w[3] >= 3)
        add(QStringLiteral("Bewusstlos"), QStringLiteral("Bewusstlos: ") + num(w[3]) + QStringLiteral(" am Bauch "));
    if (lep <= 0)
        add(QStringLiteral("sterbend"), QStringLiteral("Sterbend: LeP unter 0 "));

    // The number and the state come from numbers and fixed texts, so only the name needs escaping.
    QString text = QStringLiteral("<b>") + num(c.number()) + QStringLiteral(":</b> ") + esc(c.kname());
    if (!state.isEmpty())
        text += QStringLiteral("   <I>(") + state + QStringLiteral(")</I>");
    return {text, lines.join(kCrLf)};
}

QString pointsText(const QString &caption, int value, int max)
{
    return QStringLiteral("<b>") + caption + QStringLiteral("</b><IND x=\"24\">") + num(value) + u'/' + num(max);
}

LabelText atPaLabel(const Combatant &c, const QString &highlightHex)
{
    const int at = c.weapon().at;
    const int pa = c.weapon().pa;
    const int actAt = c.actAT();
    const int actPa = c.actPA();
    // The plain form is used only when both actual values equal the weapon's; a change in either
    // one highlights both.
    if (actAt == at && actPa == pa)
        return {QStringLiteral("<B>AT/PA</B><IND x=\"40\">") + num(at) + QStringLiteral(" / ") + num(pa),
                QStringLiteral("AT: ") + num(at) + QStringLiteral(", PA: ") + num(pa)};
    // The hint shows each difference without a plus sign for gains. Example: weapon AT 12, PA 10
    // with actual 10 and 10 yields "AT -2, PA 0", then "Vorher: AT: 12, PA: 10".
    return {QStringLiteral("<B>AT/PA</B><IND x=\"40\"><FONT color=\"#") + highlightHex + QStringLiteral("\">")
                + num(actAt) + QStringLiteral(" / ") + num(actPa) + QStringLiteral("</FONT>"),
            QStringLiteral("AT ") + num(actAt - at) + QStringLiteral(", PA ") + num(actPa - pa) + kCrLf
                + QStringLiteral("Vorher: AT: ") + num(at) + QStringLiteral(", PA: ") + num(pa)};
}

LabelText weaponLabel(const TFighterWeapon &w)
{
    return {QStringLiteral("<b>TP</b> ") + esc(w.tp) + QStringLiteral("<IND x=\"60\"><FONT size=\"7\">(")
                + esc(w.name) + QStringLiteral(")</FONT>"),
            w.name + kCrLf + QStringLiteral("TP: ") + w.tp};
}

LabelText iniLabel(const Combatant &c, const QString &highlightHex)
{
    const QString values = num(c.actIni()) + QStringLiteral(" (") + num(c.actIniBasis()) + u')';
    const QString hint = QStringLiteral("INI: ") + num(c.actIni()) + QStringLiteral(", INI-Basis: ")
                         + num(c.actIniBasis());
    // Only the base and the modifier are compared; IniDice is not.
    if (c.actIniBasis() == c.IniBasis() && c.actIniMod() == c.IniMod())
        return {QStringLiteral("<b>INI</b><IND x=\"40\">") + values, hint};
    // The earlier INI is base plus dice plus modifier. It is summed in long long so the addition
    // itself cannot overflow int, and then goes through numbers::saturate for the text.
    const long long before = (long long)c.IniBasis() + c.IniDice() + c.IniMod();
    return {QStringLiteral("<b>INI</b><IND x=\"40\"><FONT color=\"#") + highlightHex + QStringLiteral("\">") + values
                + QStringLiteral("</FONT>"),
            hint + kCrLf + QStringLiteral("Vorher: ") + QString::number(numbers::saturate(before))
                + QStringLiteral(" (") + num(c.IniBasis()) + u')'};
}

QString rsText(int rs)
{
    return QStringLiteral("<b>RS</b> ") + num(rs);
}

QString wsText(int ws)
{
    return QStringLiteral("<b>WS</b> ") + num(ws);
}

LabelText woundsLabel(const Combatant &c)
{
    const int count = c.wundenCount();
    QString hint;
    // Without wounds the hint stays empty.
    if (count > 0) {
        hint = num(count) + QStringLiteral(" Wunden: ");
        // Only zones 1 to 7 get a line; wounds in zone 0 get none.
        for (int zone = 1; zone <= 7; ++zone) {
            const int n = c.Wunden()[zone];
            // Each zone's penalty is computed as if all its wounds were new on an unhurt zone. One
            // wound gives the single penalty, two give the double one, and three or more give the
            // third-wound effect plus the double penalty.
            if (n > 0)
                hint += kCrLf + num(n) + QStringLiteral(": ") + zoneName(zone) + QStringLiteral(" - ")
                        + WoundEffectText(zone, 0, n);
        }
    }
    return {QStringLiteral("<b>Wunden</b> ") + num(count), hint};
}

LabelText statusLabel(const std::vector<TStatus> &list)
{
    if (list.empty())
        return {QStringLiteral("> -"), QStringLiteral("Keine Statuseffekte vorhanden ")};
    QStringList items;
    QStringList lines;
    for (const TStatus &s : list) {
        items.append(esc(s.name) + QStringLiteral(" <FONT size=\"7\">") + num(s.aktionen) + QStringLiteral("</FONT>"));
        QString line = s.name + QStringLiteral(" (") + num(s.aktionen) + QStringLiteral(" Akt)");
        // first picks the separator, so the first modifier follows ": " and later ones follow ",
        // ". An effect with no modifiers that still allows fighting keeps just its name and count.
        bool first = true;
        auto part = [&](const QString &p) {
            line += (first ? QStringLiteral(": ") : QStringLiteral(", ")) + p;
            first = false;
        };
        if (s.inimod != 0)
            part(QStringLiteral("INI ") + numbers::signedText(s.inimod));
        if (s.atmod != 0)
            part(QStringLiteral("AT ") + numbers::signedText(s.atmod));
        if (s.pamod != 0)
            part(QStringLiteral("PA ") + numbers::signedText(s.pamod));
        if (!s.canfight)
            part(QStringLiteral("kampfunfähig"));
        lines.append(line + u' ');
    }
    return {QStringLiteral("> ") + items.join(QStringLiteral(", ")), lines.join(kCrLf)};
}

namespace {

QString padNumber(int v, int width)
{
    // A negative value keeps one place for the sign and pads its magnitude in the rest: -5 gives
    // "-05" at width 3 and "-5" at width 2. Negating as long long keeps the most negative int
    // whole. rightJustified never truncates, so -11 at width 2 or 1200 at width 3 comes out in
    // full.
    if (v < 0)
        return u'-' + QString::number(-(long long)v).rightJustified(width - 1, u'0');
    return QString::number(v).rightJustified(width, u'0');
}

} // namespace

QString padNumber2(int v)
{
    return padNumber(v, 2);
}

QString padNumber3(int v)
{
    return padNumber(v, 3);
}

namespace {

// Two numbers with the text between and after them; `literal` is how the
// mask writes the text between.
FixedEditor twoNumbers(int first, int second, int places, const QString &between, const QString &literal,
                       const QString &after)
{
    const QString a = padNumber(first, places);
    const QString b = padNumber(second, places);
    FixedEditor e;
    // Each number gets as many 9 places in the mask as its padded text has characters, so a wider
    // value widens its field too. Example: pointsEditor(30, 30) gives the text "030\030" and a
    // mask of "!999", the doubled backslash, then "999;1;0".
    e.mask = u'!' + QString(a.size(), u'9') + literal + QString(b.size(), u'9') + after + QStringLiteral(";1;0");
    e.text = a + between + b + after;
    // The second group starts after the first number and the text between them, not after the
    // mask's literal. For "12 (10)" the groups are {0, 2} and {4, 2}.
    e.groups = {{0, int(a.size())}, {int(a.size() + between.size()), int(b.size())}};
    return e;
}

} // namespace

FixedEditor pointsEditor(int value, int max)
{
    // The text has one backslash between the numbers, while the mask writes it as two.
    return twoNumbers(value, max, 3, QStringLiteral("\\"), QStringLiteral("\\\\"), QString());
}

FixedEditor atPaEditor(int at, int pa)
{
    return twoNumbers(at, pa, 2, QStringLiteral(":"), QStringLiteral(":"), QString());
}

FixedEditor iniEditor(int ini, int iniBasis)
{
    return twoNumbers(ini, iniBasis, 2, QStringLiteral(" ("), QStringLiteral(" ("), QStringLiteral(")"));
}

QString extraActionCaption(int inimod)
{
    if (inimod > 0)
        return QStringLiteral("INI + ") + num(inimod);
    // Zero also falls into this branch, giving "INI - &0". The & marks the single digit that
    // follows, as in the status menu captions; from -10 down no marker is set. Negation is done in
    // long long.
    if (inimod >= -9)
        return QStringLiteral("INI - &") + QString::number(-(long long)inimod);
    return QStringLiteral("INI - ") + QString::number(-(long long)inimod);
}

QString statusMenuCaption(int index, const TStatus &s)
{
    // Only indexes below 10 get the & in front. The name's own & signs are doubled on a copy, so
    // s.name stays unchanged.
    return (index < 10 ? QStringLiteral("&") : QString()) + num(index) + QStringLiteral(": ")
           + QString(s.name).replace(u'&', QStringLiteral("&&")) + QStringLiteral(" (") + num(s.aktionen) + u')';
}

DamageEntry parseDamageEntry(const QString &text)
{
    // Letters are found and removed in the lower-cased text, so "S" and "A" count like "s" and
    // "a". number keeps every other character, lower-cased.
    const QString lower = text.toLower();
    const bool s = lower.contains(u's');
    const bool a = lower.contains(u'a');
    QString number = lower;
    number.remove(u's');
    number.remove(u'a');
    DamageEntry e;
    e.number = number;
    // Example: "3sA" gives number "3" and kind tpk_SPA. "a" alone gives an empty number and
    // tpk_TPA, and text with neither letter gives tpk_TP.
    e.kind = s && a ? tpk_SPA : s ? tpk_SP : a ? tpk_TPA : tpk_TP;
    return e;
}

} // namespace fight
