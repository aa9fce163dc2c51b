/*
 * Game rules for one combatant: damage, wounds, derived values, actions and status effects, with
 * values held in m_values. The actions are owned through unique_ptr in m_actions, kept in order by
 * inimod with the largest first. Each action points back at its combatant to get its INI. An
 * action taken out of the list moves to m_removed, so pointers handed out by AddActions stay valid
 * until the next AddActions frees them. Status effects stay sorted by compareStatus, and derived
 * values are summed in long long and saturated.
 */
#include "fight/combatant.h"

#include "core/numbers.h"
#include "fight/fighterinternaldata.h"

#include <algorithm>

namespace fight {

StatusEndNotice statusEndNotice(const QList<TStatus> &ended)
{
    // While no message has been collected, each effect sets the message and title. [A "", B "x"]
    // gives title B and message "x". [A "m1", B "", C "m2"] gives "m1" CR LF "m2" titled
    // "Statusänderungen".
    StatusEndNotice n;
    for (const TStatus &s : ended) {
        if (n.message.isEmpty()) {
            n.message = s.endmsg;
            n.title = s.name;
        } else if (!s.endmsg.isEmpty()) {
            n.message += QStringLiteral("\r\n") + s.endmsg;
            n.title = QStringLiteral("Statusänderungen");
        }
    }
    if (n.message.isEmpty())
        n.title.clear();
    return n;
}

int woundsFromDamage(int hp, int ws, int wsmod, bool wunden)
{
    if (!wunden || ws <= 0)
        return 0;
    // long long keeps hp - wsmod - 1 from overflowing. For hp 13, wsmod 0 and ws 6: 12 / 6 = 2
    // wounds; hp 6 gives 5 / 6 = 0.
    const long long w = (static_cast<long long>(hp) - wsmod - 1) / ws; // truncates toward zero
    return w < 1 ? 0 : numbers::saturate(w);
}

} // namespace fight

TAktion::TAktion(int imod, fight::Combatant *f, bool avail)
    : inimod(imod),
      combatant(f),
      available(avail)
{
}

int TAktion::ini() const
{
    // The combatant pointer must be alive: actions are owned by their combatant and point back at
    // it.
    return numbers::satAdd(combatant->actIni(), inimod);
}

int TAktion::iniBasis() const
{
    return combatant->actIniBasis();
}

namespace fight {

namespace {

// A zone's wounds as the derived values count them: at most 2.
int capped(const TWunden &w, int zone)
{
    return std::min<int>(w[size_t(zone)], 2);
}

quint8 woundByte(long long count)
{
    // Clamps a count into a byte: -3 becomes 0 and 300 becomes 255.
    return quint8(std::clamp<long long>(count, 0, 255));
}

} // namespace

Combatant::Combatant()
{
    // Every new combatant starts with the main action.
    AddAction(0, true);
}

Combatant::~Combatant() = default;

Combatant::Combatant(const Combatant &other)
{
    copyFrom(other);
}

Combatant &Combatant::operator=(const Combatant &other)
{
    if (this != &other) {
        // The old actions move into m_removed instead of being freed, so TAktion pointers handed
        // out earlier stay valid.
        clearActions();
        copyFrom(other);
    }
    return *this;
}

void Combatant::copyFrom(const Combatant &other)
{
    m_values = other.m_values;
    m_actions.clear();
    m_actions.reserve(other.m_actions.size());
    for (const auto &a : other.m_actions)
        m_actions.push_back(std::make_unique<TAktion>(a->inimod, this, a->available));
    m_status = other.m_status;
}

void Combatant::setWound(int zone, int count)
{
    if (zone >= 0 && zone < 8)
        m_values.Wunden[size_t(zone)] = woundByte(count);
}

void Combatant::addWounds(int zone, int count)
{
    if (zone >= 0 && zone < 8)
        m_values.Wunden[size_t(zone)] = woundByte(static_cast<long long>(m_values.Wunden[size_t(zone)]) + count);
}

int Combatant::LoadFromFighterData(const TFighterData &data)
{
    m_values.kname = data.Name();
    m_values.LeP = data.Lep();
    m_values.AuP = data.AuP();
    m_values.AsP = data.AsP();
    m_values.LePMax = data.LepMax();
    m_values.AuPMax = data.AuPMax();
    m_values.AsPMax = data.AsPMax();
    m_values.weapon = data.weapon();
    m_values.IniBasis = data.ini();
    m_values.RS = data.RS();
    m_values.WS = data.Ws();
    // Existing actions stay. An inimod the combatant already has, such as 0, is neither added nor
    // counted.
    int inserted = 0;
    for (int inimod : data.AdditionalActions())
        inserted += AddAction(inimod, true) ? 1 : 0;
    return inserted;
}

int Combatant::weaponValue(int base, int TStatus::*mod) const
{
    const TWunden &w = m_values.Wunden;
    // The member pointer chooses atmod or pamod. For example, at 12 with W2 = 1 and W4 = 3 gives
    // 12 - 1 - 2 x 2 = 7, before the status mods.
    long long v = static_cast<long long>(base) - capped(w, 2) - capped(w, 3)
                  - 2 * (capped(w, 4) + capped(w, 5) + capped(w, 6) + capped(w, 7));
    for (const TStatus &s : m_status)
        v += s.*mod;
    return numbers::saturate(v);
}

int Combatant::actAT() const
{
    return weaponValue(m_values.weapon.at, &TStatus::atmod);
}

int Combatant::actPA() const
{
    return weaponValue(m_values.weapon.pa, &TStatus::pamod);
}

int Combatant::actIniBasis() const
{
    const TWunden &w = m_values.Wunden;
    const long long v =
        static_cast<long long>(m_values.IniBasis) - 2 * capped(w, 1) - capped(w, 3) - 2 * (capped(w, 6) + capped(w, 7));
    return numbers::saturate(v);
}

int Combatant::actIniMod() const
{
    long long v = m_values.IniMod;
    for (const TStatus &s : m_status)
        v += s.inimod;
    return numbers::saturate(v);
}

int Combatant::actIni() const
{
    return numbers::saturate(static_cast<long long>(actIniBasis()) + m_values.IniDice + actIniMod());
}

int Combatant::wundenCount() const
{
    // Counts the raw wounds, not capped at 2; eight bytes add up to at most 2040.
    int n = 0;
    for (quint8 w : m_values.Wunden)
        n += w;
    return n;
}

bool Combatant::isKampfunfähig() const
{
    const TWunden &w = m_values.Wunden;
    // Zones 0, 4 and 5 never make the combatant unable to fight.
    if (w[6] >= 3 || w[7] >= 3 || m_values.LeP < 6 || w[1] >= 3 || w[2] >= 3 || w[3] >= 3)
        return true;
    return std::any_of(m_status.begin(), m_status.end(), [](const TStatus &s) { return !s.canfight; });
}

int Combatant::hit(int hp, TtpKind dk, bool wunden, int wsmod)
{
    long long h = hp;
    if (dk == tpk_TP || dk == tpk_TPA)
        h = std::max(0LL, h - m_values.RS);
    // For example, hp 10 against RS 3 as TPA: 7 comes off the AuP, halved and rounded gives 4, and
    // the LeP lose 4.
    if (dk == tpk_TPA || dk == tpk_SPA) {
        setAuP(numbers::satAdd(m_values.AuP, -h));
        h = numbers::roundHalfAway(static_cast<long double>(h) / 2);
    }
    setLeP(numbers::satAdd(m_values.LeP, -h));
    return woundsFromDamage(numbers::saturate(h), m_values.WS, wsmod, wunden);
}

bool Combatant::AddAction(int inimod, bool available)
{
    auto it = m_actions.begin();
    // Stops at the first smaller inimod, so adding 2 to 5, 0, -3 puts it before 0.
    for (; it != m_actions.end(); ++it) {
        if ((*it)->inimod == inimod)
            return false;
        if ((*it)->inimod < inimod)
            break;
    }
    m_actions.insert(it, std::make_unique<TAktion>(inimod, this, available));
    return true;
}

void Combatant::AddActions(QList<TAktion *> &list)
{
    // Actions removed since the last call are freed here, so a list built by an earlier call must
    // not be used after this one.
    freeRemoved();
    int n = 0;
    for (const auto &a : m_actions) {
        a->number = ++n;
        list.append(a.get());
    }
}

void Combatant::NewKR()
{
    for (const auto &a : m_actions)
        a->available = true;
}

TAktion *Combatant::findAction(int inimod) const
{
    for (const auto &a : m_actions)
        if (a->inimod == inimod)
            return a.get();
    return nullptr;
}

bool Combatant::removeAction(int inimod)
{
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        if ((*it)->inimod == inimod) {
            (*it)->m_removed = true;
            m_removed.push_back(std::move(*it));
            m_actions.erase(it);
            return true;
        }
    }
    return false;
}

void Combatant::clearActions()
{
    for (auto &a : m_actions) {
        a->m_removed = true;
        m_removed.push_back(std::move(a));
    }
    m_actions.clear();
}

void Combatant::freeRemoved()
{
    m_removed.clear();
}

void Combatant::AddStatus(const TStatus &status)
{
    // After the last effect that does not come after it: equal effects keep
    // the order they were added in.
    const auto at = std::upper_bound(m_status.begin(), m_status.end(), status,
                                     [](const TStatus &a, const TStatus &b) { return compareStatus(a, b) < 0; });
    m_status.insert(at, status);
}

PStatus Combatant::statusAt(qsizetype index)
{
    // The pointer becomes invalid after any insert into or erase from m_status.
    return index >= 0 && size_t(index) < m_status.size() ? &m_status[size_t(index)] : nullptr;
}

void Combatant::sortStatus()
{
    // stable_sort keeps equal effects in the order they already had.
    std::stable_sort(m_status.begin(), m_status.end(),
                     [](const TStatus &a, const TStatus &b) { return compareStatus(a, b) < 0; });
}

bool Combatant::deleteStatus(qsizetype index)
{
    if (index < 0 || size_t(index) >= m_status.size())
        return false;
    m_status.erase(m_status.begin() + index);
    return true;
}

void Combatant::clearStatus()
{
    m_status.clear();
}

QList<TStatus> Combatant::countDownStatus()
{
    QList<TStatus> ended;
    std::vector<TStatus> kept;
    kept.reserve(m_status.size());
    for (TStatus &s : m_status) {
        s.aktionen = numbers::satAdd(s.aktionen, -1);
        // Only an exact 0 ends an effect: a count of 1 ends, 3 becomes 2, and 0 becomes -1 and
        // stays.
        if (s.aktionen == 0)
            ended.append(std::move(s));
        else
            kept.push_back(std::move(s));
    }
    // Every count went down by one: the order of the rest still holds.
    m_status = std::move(kept);
    return ended;
}

TFighterInternalData Combatant::CreateInternalData() const
{
    TFighterInternalData d;
    // Copies the values into the snapshot's CombatantValues base.
    static_cast<CombatantValues &>(d) = m_values;
    d.setActionArray(m_actions);
    d.setStatusArray(m_status);
    return d;
}

void Combatant::LoadFromInternalData(const TFighterInternalData &d)
{
    // loadValues takes the CombatantValues part of the snapshot. The old actions go to m_removed,
    // and the main action comes back only if the snapshot has it.
    loadValues(d);
    clearActions();
    for (const TAktionInternal &a : d.ActionArray)
        AddAction(a.inimod, a.available);
    clearStatus();
    for (const TStatus &s : d.StatusArray)
        AddStatus(s);
}

} // namespace fight
