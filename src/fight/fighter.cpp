#include "fight/fighter.h"

#include "fight/fighterdialogs.h"
#include "platform/balloonhint.h"
#include "platform/dialogs.h"
#include "platform/xmldoc.h"

#include <QFileInfo>

namespace {

// The panel's size: that of its rounded background shape.
constexpr QSize kPanelSize{247, 128};

} // namespace

TFighter::TFighter(QWidget *aOwner)
    : QFrame(aOwner)
    , BalloonHint1(new platform::TBalloonHint(this))
{
    m_model.setOwner(this);
    setFixedSize(kPanelSize);
    BalloonHint1->setObjectName(QStringLiteral("BalloonHint1"));
    BalloonHint1->setDelay(200);
    BalloonHint1->setHideAfter(15000);
}

TFighter::~TFighter() = default;

TFighter *TFighter::of(const fight::Combatant *c)
{
    return c ? qobject_cast<TFighter *>(c->owner()) : nullptr;
}

TFighter *TFighter::of(const TAktion *a)
{
    return a ? of(a->fighter) : nullptr;
}

// ---------------------------------------------------------------------------
// Values

void TFighter::setNumber(int v)
{
    m_model.setNumber(v);
    RefreshNameLabel();
}

void TFighter::setKname(const QString &v)
{
    m_model.setKname(v);
    RefreshNameLabel();
}

void TFighter::setLeP(int v)
{
    m_model.setLeP(v);
    RefreshPointsLabels();
    RefreshNameLabel();
}

void TFighter::setAuP(int v)
{
    m_model.setAuP(v);
    RefreshPointsLabels();
}

void TFighter::setAsP(int v)
{
    m_model.setAsP(v);
    RefreshPointsLabels();
}

void TFighter::setLePMax(int v)
{
    m_model.setLePMax(v);
    RefreshPointsLabels();
}

void TFighter::setAuPMax(int v)
{
    m_model.setAuPMax(v);
    RefreshPointsLabels();
}

void TFighter::setAsPMax(int v)
{
    m_model.setAsPMax(v);
    RefreshPointsLabels();
}

void TFighter::setWeapon(const TFighterWeapon &w)
{
    m_model.setWeapon(w);
    RefreshAtPaLabel();
}

void TFighter::setIniBasis(int v)
{
    m_model.setIniBasis(v);
    RefreshIniLabel();
}

void TFighter::setRS(int v)
{
    m_model.setRS(v);
    RefreshIniLabel();
}

void TFighter::setWS(int v)
{
    m_model.setWS(v);
    RefreshIniLabel();
}

void TFighter::LoadFromFighterData(const TFighterData &data)
{
    const int inserted = m_model.LoadFromFighterData(data);
    for (int i = 0; i < inserted && onIniChange; ++i)
        onIniChange(this);
    RefreshNameLabel();
    RefreshPointsLabels();
    RefreshAtPaLabel();
    RefreshIniLabel();
    RefreshStatusLabel();
}

// ---------------------------------------------------------------------------
// Rules with their display

void TFighter::hit(int hp, TtpKind dk, bool wunden, int wsmod)
{
    const int wounds = m_model.hit(hp, dk, wunden, wsmod);
    RefreshPointsLabels();
    RefreshNameLabel();
    makewounds(wounds, false);
}

void TFighter::makewounds(int wcount, bool nofocus)
{
    if (wcount < 1)
        return;
    fight::fighterDialogs().woundZone(*this, wcount);
    RefreshNameLabel();
    RefreshAtPaLabel();
    RefreshPointsLabels();
    RefreshIniLabel();
    if (!nofocus)
        focusParent();
}

void TFighter::AddAction(int inimod, bool available)
{
    if (m_model.AddAction(inimod, available) && onIniChange)
        onIniChange(this);
}

void TFighter::AddStatus(const TStatus &status)
{
    m_model.AddStatus(status);
    RefreshNameLabel();
    RefreshAtPaLabel();
    RefreshIniLabel();
    RefreshStatusLabel();
}

void TFighter::LoadFromInternalData(const TFighterInternalData &data)
{
    m_model.loadValues(data);
    m_model.clearActions();
    for (const TAktionInternal &a : data.ActionArray)
        AddAction(a.inimod, a.available);
    m_model.clearStatus();
    for (const TStatus &s : data.StatusArray)
        AddStatus(s);
    RefreshAllLabels();
}

// ---------------------------------------------------------------------------
// Commands

void TFighter::addWoundCommand()
{
    const TWunden before = Wunden();
    DoEdit();
    commonMouseHandling();
    makewounds(1, false);
    focusParent();
    if (Wunden() == before)
        DoLastUndoRemove();
}

void TFighter::editWoundsCommand(QPoint topLeft)
{
    const TWunden before = Wunden();
    DoEdit();
    if (fight::fighterDialogs().editWounds(*this, topLeft) == platform::dialogs::mrYes) {
        makewounds(1, false);
    } else {
        RefreshNameLabel();
        RefreshPointsLabels();
        RefreshAtPaLabel();
        RefreshIniLabel();
    }
    if (Wunden() == before)
        DoLastUndoRemove();
}

void TFighter::addStatusCommand()
{
    TStatus status;
    if (fight::fighterDialogs().addStatus(status) != platform::dialogs::mrOk)
        return;
    DoEdit();
    AddStatus(status);
}

void TFighter::editStatusCommand(int index)
{
    const PStatus status = m_model.statusAt(index);
    if (!status)
        return;
    DoEdit();
    const int result = fight::fighterDialogs().editStatus(*status);
    m_model.sortStatus();
    RefreshAllLabels();
    if (result != platform::dialogs::mrOk)
        DoLastUndoRemove();
}

void TFighter::deleteStatusCommand(int index)
{
    if (!m_model.statusAt(index))
        return;
    DoEdit();
    m_model.deleteStatus(index);
    RefreshAllLabels();
}

void TFighter::countDownCommand(bool withMouseHandling)
{
    if (withMouseHandling)
        commonMouseHandling();
    if (m_model.statusList().empty())
        return;
    DoEdit();
    const fight::StatusEndNotice notice = fight::statusEndNotice(m_model.countDownStatus());
    if (!notice.message.isEmpty())
        ShowBalloon(notice.title + QStringLiteral("  "), notice.message + QStringLiteral("  "), kNameLinePos);
    else
        BalloonHint1->HideHint();
    RefreshNameLabel();
    RefreshAtPaLabel();
    RefreshIniLabel();
    RefreshStatusLabel();
}

void TFighter::extraActionCommand(int tag, bool ticked)
{
    if (!ticked) {
        DoEdit();
        AddAction(tag, true);
    } else if (m_model.findAction(tag)) {
        DoEdit();
        m_model.removeAction(tag);
    }
    if (onIniChange)
        onIniChange(this);
}

void TFighter::addExtraActionCommand(QPoint topLeft)
{
    int inimod = 0;
    if (fight::fighterDialogs().addAction(topLeft, inimod) != platform::dialogs::mrOk)
        return;
    DoEdit();
    AddAction(inimod, true);
}

void TFighter::Exportieren1Click()
{
    int filter = 0;
    QString fileName = fight::fighterDialogs().exportFileName(this, kname() + QStringLiteral(".xml"), filter);
    if (fileName.isEmpty())
        return;
    fileName = fight::exportFileName(fileName, filter);
    const QString shortName = QFileInfo(fileName).fileName();
    if (QFileInfo::exists(fileName)
        && platform::dialogs::messageDlg(
               QStringLiteral("Die Datei \"%1\" existiert bereits. Überschreiben?").arg(shortName),
               platform::dialogs::MsgType::Confirmation, platform::dialogs::mbYesNo, this)
               != platform::dialogs::mrYes)
        return;
    platform::XmlDocument doc;
    fight::writeExportDocument(doc.doc(), CreateInternalData());
    doc.saveToFile(fileName);
    ShowBalloon(QStringLiteral("Exportieren"), QStringLiteral("Die Datei %1 wurde gespeichert. ").arg(shortName),
                kLePBarPos);
}

void TFighter::DoEdit()
{
    if (onEdit)
        onEdit(this);
}

void TFighter::DoLastUndoRemove()
{
    if (onLastUndoRemove)
        onLastUndoRemove(this);
}

void TFighter::commonMouseHandling()
{
    if (!editing)
        focusParent();
    if (!m_selected && onSelect)
        onSelect(this);
    BalloonHint1->HideHint();
}

void TFighter::focusParent()
{
    if (QWidget *p = parentWidget())
        p->setFocus();
}

void TFighter::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

// ---------------------------------------------------------------------------
// Display

void TFighter::RefreshNameLabel()
{
}

void TFighter::RefreshPointsLabels()
{
}

void TFighter::RefreshAtPaLabel()
{
}

void TFighter::RefreshIniLabel()
{
    if (onIniChange)
        onIniChange(this);
}

void TFighter::RefreshStatusLabel()
{
}

void TFighter::RefreshAllLabels()
{
    RefreshNameLabel();
    RefreshPointsLabels();
    RefreshAtPaLabel();
    RefreshIniLabel();
    RefreshStatusLabel();
}

void TFighter::ShowBalloon(const QString &title, const QString &text, QPoint anchor)
{
    BalloonHint1->setTitle(title);
    BalloonHint1->setDescription(text);
    BalloonHint1->ShowHint(mapToGlobal(anchor));
}
