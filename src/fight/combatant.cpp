#include "fight/combatant.h"

#include "core/numbers.h"
#include "fight/fighterinternaldata.h"

#include <algorithm>

namespace fight {

StatusEndNotice statusEndNotice(const QList<TStatus> &ended)
{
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
    const long long w = (static_cast<long long>(hp) - wsmod - 1) / ws; // truncates toward zero
    return w < 1 ? 0 : numbers::saturate(w);
}

} // namespace fight

TAktion::TAktion(int imod, fight::Combatant *f, bool avail)
    : inimod(imod), fighter(f), available(avail)
{
}

int TAktion::ini() const
{
    return numbers::satAdd(fighter->actIni(), inimod);
}

int TAktion::iniBasis() const
{
    return fighter->actIniBasis();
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
    return quint8(std::clamp<long long>(count, 0, 255));
}

} // namespace

Combatant::Combatant()
{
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
        clearActions();
        copyFrom(other);
    }
    return *this;
}

void Combatant::copyFrom(const Combatant &other)
{
    m_number = other.m_number;
    m_name = other.m_name;
    m_lep = other.m_lep;
    m_aup = other.m_aup;
    m_asp = other.m_asp;
    m_lepMax = other.m_lepMax;
    m_aupMax = other.m_aupMax;
    m_aspMax = other.m_aspMax;
    m_weapon = other.m_weapon;
    m_iniBasis = other.m_iniBasis;
    m_iniDice = other.m_iniDice;
    m_iniMod = other.m_iniMod;
    m_rs = other.m_rs;
    m_ws = other.m_ws;
    m_wunden = other.m_wunden;
    m_actions.clear();
    m_actions.reserve(other.m_actions.size());
    for (const auto &a : other.m_actions)
        m_actions.push_back(std::make_unique<TAktion>(a->inimod, this, a->available));
    m_status = other.m_status;
}

void Combatant::setWound(int zone, int count)
{
    if (zone >= 0 && zone < 8)
        m_wunden[size_t(zone)] = woundByte(count);
}

void Combatant::addWounds(int zone, int count)
{
    if (zone >= 0 && zone < 8)
        m_wunden[size_t(zone)] = woundByte(static_cast<long long>(m_wunden[size_t(zone)]) + count);
}

int Combatant::LoadFromFighterData(const TFighterData &data)
{
    m_name = data.Name();
    m_lep = data.Lep();
    m_aup = data.AuP();
    m_asp = data.AsP();
    m_lepMax = data.LepMax();
    m_aupMax = data.AuPMax();
    m_aspMax = data.AsPMax();
    m_weapon = data.weapon();
    m_iniBasis = data.ini();
    m_rs = data.RS();
    m_ws = data.Ws();
    int inserted = 0;
    for (int inimod : data.AdditionalActions())
        inserted += AddAction(inimod, true) ? 1 : 0;
    return inserted;
}

int Combatant::actAT() const
{
    long long v = m_weapon.at - capped(m_wunden, 2) - capped(m_wunden, 3)
                  - 2 * (capped(m_wunden, 4) + capped(m_wunden, 5) + capped(m_wunden, 6) + capped(m_wunden, 7));
    for (const TStatus &s : m_status)
        v += s.atmod;
    return numbers::saturate(v);
}

int Combatant::actPA() const
{
    long long v = m_weapon.pa - capped(m_wunden, 2) - capped(m_wunden, 3)
                  - 2 * (capped(m_wunden, 4) + capped(m_wunden, 5) + capped(m_wunden, 6) + capped(m_wunden, 7));
    for (const TStatus &s : m_status)
        v += s.pamod;
    return numbers::saturate(v);
}

int Combatant::actIniBasis() const
{
    const long long v = static_cast<long long>(m_iniBasis) - 2 * capped(m_wunden, 1) - capped(m_wunden, 3)
                        - 2 * (capped(m_wunden, 6) + capped(m_wunden, 7));
    return numbers::saturate(v);
}

int Combatant::actIniMod() const
{
    long long v = m_iniMod;
    for (const TStatus &s : m_status)
        v += s.inimod;
    return numbers::saturate(v);
}

int Combatant::actIni() const
{
    return numbers::saturate(static_cast<long long>(actIniBasis()) + m_iniDice + actIniMod());
}

int Combatant::wundenCount() const
{
    int n = 0;
    for (quint8 w : m_wunden)
        n += w;
    return n;
}

bool Combatant::isKampfunfähig() const
{
    const TWunden &w = m_wunden;
    if (w[6] >= 3 || w[7] >= 3 || m_lep < 6 || w[1] >= 3 || w[2] >= 3 || w[3] >= 3)
        return true;
    return std::any_of(m_status.begin(), m_status.end(), [](const TStatus &s) { return !s.canfight; });
}

int Combatant::hit(int hp, TtpKind dk, bool wunden, int wsmod)
{
    long long h = hp;
    if (dk == tpk_TP || dk == tpk_TPA)
        h = std::max(0LL, h - m_rs);
    if (dk == tpk_TPA || dk == tpk_SPA) {
        setAuP(numbers::satAdd(m_aup, -h));
        h = numbers::roundHalfAway(static_cast<long double>(h) / 2);
    }
    setLeP(numbers::satAdd(m_lep, -h));
    return woundsFromDamage(numbers::saturate(h), m_ws, wsmod, wunden);
}

bool Combatant::AddAction(int inimod, bool available)
{
    auto it = m_actions.begin();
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
    return index >= 0 && size_t(index) < m_status.size() ? &m_status[size_t(index)] : nullptr;
}

void Combatant::sortStatus()
{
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
    d.Number = m_number;
    d.kname = m_name;
    d.LeP = m_lep;
    d.AuP = m_aup;
    d.AsP = m_asp;
    d.LePMax = m_lepMax;
    d.AuPMax = m_aupMax;
    d.AsPMax = m_aspMax;
    d.weapon = m_weapon;
    d.IniBasis = m_iniBasis;
    d.IniDice = m_iniDice;
    d.IniMod = m_iniMod;
    d.RS = m_rs;
    d.WS = m_ws;
    d.Wunden = m_wunden;
    d.setActionArray(m_actions);
    d.setStatusArray(m_status);
    return d;
}

void Combatant::loadValues(const TFighterInternalData &d)
{
    m_number = d.Number;
    m_name = d.kname;
    m_lep = d.LeP;
    m_aup = d.AuP;
    m_asp = d.AsP;
    m_lepMax = d.LePMax;
    m_aupMax = d.AuPMax;
    m_aspMax = d.AsPMax;
    m_weapon = d.weapon;
    m_iniBasis = d.IniBasis;
    m_iniDice = d.IniDice;
    m_iniMod = d.IniMod;
    m_rs = d.RS;
    m_ws = d.WS;
    m_wunden = d.Wunden;
}

void Combatant::LoadFromInternalData(const TFighterInternalData &d)
{
    loadValues(d);
    clearActions();
    for (const TAktionInternal &a : d.ActionArray)
        AddAction(a.inimod, a.available);
    clearStatus();
    for (const TStatus &s : d.StatusArray)
        AddStatus(s);
}

} // namespace fight
