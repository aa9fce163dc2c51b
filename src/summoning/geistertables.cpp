// The spirit tab as data: its own rows beside the ones it shares with the
// invocation tab, and the services a spirit can render.

#include "summoning/dienstetables.h"
#include "summoning/geisterrules.h"
#include "summoning/inputlimits.h"

namespace geister {

using namespace Qt::StringLiterals;
using form::Control;
using form::Output;
using form::RowDef;
using summoning::Wording;
namespace limits = summoning::limits;

namespace {

// The spirit's own difficulties: a spin edit for each roll.
RowDef difficulty(const QString &title, const QString &hint, form::Linear linear, int id = 0)
{
    // Both spin edits range over plus and minus limits::kDifficulty and show their value as a
    // modifier. The linear weight picks the roll: {.bf = 1} sends the value to the summoning, {.kf
    // = 1} to control. Only the summoning row gets an id, so the rules can find it as
    // row::Beschwoerung; the control row keeps id 0.
    return {.title = title,
            .hint = hint,
            .control = Control::Spin,
            .min = -limits::kDifficulty,
            .max = limits::kDifficulty,
            .output = Output::BK,
            .linear = linear,
            .id = id};
}

// A check box whose tick makes the summoning harder by its value.
RowDef harder(const QString &title, const QString &caption, const QString &hint, int checked)
{
    // The checked value enters the summoning roll with weight 1. For example, the ticked
    // "Tagsüber" box adds 7 to the summoning difficulty.
    return summoning::checkRow(title, caption, hint, checked, {.bf = 1});
}

QList<summoning::SectionRows> sections()
{
    // The sections are listed in the order in which they are built and summed. The row whose value
    // is 2 when ticked and 1 when not shares tag -3 with the service choice. The check box
    // "Dienst" under "Beschwörer" is a separate row, an owed service that adds 3 to the summoning;
    // it is not the service row.
    return {
        {u"Geist"_s, 4,
         {difficulty(u"Beschwörung"_s, u"Die Beschwörungsschwierigkeit des gewünschten Geistes "_s, {.bf = 1},
                     row::Beschwoerung),
          difficulty(u"Beherrschung"_s, u"Die Kontrollschwierigkeit des gewünschten Geistes "_s, {.kf = 1}),
          summoning::trueNameRow(Wording::Spirits),
          harder(u"Bestimmter Geist"_s, u"bestimmter Geist ohne Fokus"_s,
                 u"Ein bestimmter Geist soll gerufen werden: Beschwörung +7 \r\n"
                 "Keine Erschwernis, wenn ein Fokus vorhanden ist, \r\n"
                 "z.B. ein persönlicher Gegenstand oder Haare des Verstorbenen "_s,
                 7)}},
        {u"Dienst"_s, 50,
         {{.title = u"Dienst"_s, .control = Control::Combo, .output = Output::Custom, .func = func::Dienst, .id = row::Dienst,
           .tag = -3},
          // Doubles the whole service cost.
          {.title = u"Sonderdienst"_s,
           .control = Control::Check,
           .caption = u"Sonderdienst"_s,
           .checked = 2,
           .unchecked = 1,
           .output = Output::Asp,
           .asp = {.globalmod = 1},
           .id = row::Sonderdienst,
           .tag = -3},
          summoning::gesinnungRow(), summoning::basiszeitRow(), summoning::dauerRow(Wording::Spirits)}},
        {u"Modifikationen"_s, 4, summoning::modificationRows(Wording::Spirits)},
        {u"Ausrüstung"_s, 11, summoning::equipmentRows(Wording::Spirits)},
        {u"Beschwörer"_s, 4,
         summoning::summonerRows(Wording::Spirits)
             << harder(u"Dienst"_s, u"Ausstehender Dienst bei einem Geist"_s,
                    u"Der Beschwörer hat einem Geist einen Dienst versprochen \r\n"
                    "und ihn noch nicht geleistet \r\nBeschwörung +3"_s,
                    3)},
        {u"Äußere Einflüsse"_s, 5,
         {summoning::starsRow(),
          harder(QString(), u"Tagsüber"_s, u"Am Tag sind Geisterbeschwörungen um 7 erschwert "_s, 7),
          summoning::placeRow(Wording::Spirits), summoning::leyLinesRow()}},
    };
}

} // namespace

const summoning::ServiceTab &tab()
{
    // The table is built on the first call from the sections and the services shared under the
    // spirit wording. C++ initialises a function-local static only once, so every caller gets the
    // same table. Row indices therefore agree between Input, compute() and the tab.
    static const summoning::ServiceTab t(sections(), summoning::sharedServices(Wording::Spirits));
    return t;
}

} // namespace geister
