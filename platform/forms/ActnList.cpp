// Actions, their links, and the application's one idle hook. The hook hangs
// on the event dispatcher's aboutToBlock, which every event loop (the main
// one and each modal one) reaches when nothing is left to handle.
#include "ActnList.h"

#include "Forms.h"
#include "FormsClass.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <algorithm>

namespace vrex {

// Keeps actions, their lists and their linked clients in step. When the event loop is about to
// wait, the hook calls Idle, which runs the OnUpdate handlers of the live lists' actions; a setter
// called there stores a changed value and passes it to the clients through ActionChanged. Links
// are plain pointers held on both sides, so each destructor clears the other side's pointer.
VREX_FORMS_PROPS(TAction, TComponent)
VREX_FORMS_PROPS(TActionList, TComponent)

namespace {
std::vector<TActionList*>& LiveLists()
{
    static std::vector<TActionList*> lists;
    return lists;
}

bool& Updating()
{
    static bool updating = false;
    return updating;
}

void InstallIdleHook()
{
    // Remembers the dispatcher already connected, so further lists add no second connection.
    // Without a dispatcher nothing is recorded, and the next list created tries again.
    static QAbstractEventDispatcher* hooked = nullptr;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || dispatcher == hooked) return;
    hooked = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                     [] { Application()->Idle(); });
}
} // namespace

void TApplication::Idle()
{
    // An update handler that runs a modal loop gets here again through aboutToBlock; the nested
    // call returns at once, so handlers do not pile up.
    if (Updating()) return;
    Updating() = true;
    // A list freed by an update handler leaves the live lists; walk a copy
    // and skip what is gone.
    const std::vector<TActionList*> lists = LiveLists();
    for (TActionList* list : lists)
        if (std::find(LiveLists().begin(), LiveLists().end(), list) != LiveLists().end())
            list->UpdateActions();
    Updating() = false;
}

TActionClient::~TActionClient()
{
    // A null action returns before any ActionChanged call, which matters here: the derived part
    // that implements it is already gone.
    SetAction(nullptr);
}

void TActionClient::SetAction(TAction* Value)
{
    // Unlinking first keeps the client in the list once, even when the same action is set again.
    if (FAction) std::erase(FAction->FClients, this);
    FAction = Value;
    if (!Value) return;
    Value->FClients.push_back(this);
    for (TActionChange change : {acCaption, acHint, acImageIndex, acEnabled, acChecked, acVisible})
        ActionChanged(change);
}

TAction::TAction(TComponent* AOwner) : TComponent(AOwner) {}

TAction::~TAction()
{
    SetActionList(nullptr);
    // Cleared directly, because SetAction would erase from FClients while this loop walks it.
    for (TActionClient* client : FClients)
        client->FAction = nullptr;
}

void TAction::SetActionList(TActionList* Value)
{
    // Setting the same list again moves the action to its end: A, B, C becomes B, C, A.
    if (FActionList) std::erase(FActionList->FActions, this);
    FActionList = Value;
    if (Value) Value->FActions.push_back(this);
}

void TAction::Changed(TActionChange Change)
{
    // A copy, since a client may link or unlink while it is being told.
    const std::vector<TActionClient*> clients = FClients;
    for (TActionClient* client : clients)
        client->ActionChanged(Change);
}

void TAction::SetCaption(const QString& Value)
{
    // Update handlers set the same values at every idle pass; this test keeps the clients from
    // being told each time.
    if (Value == FCaption) return;
    FCaption = Value;
    Changed(acCaption);
}

void TAction::SetHint(const QString& Value)
{
    if (Value == FHint) return;
    FHint = Value;
    Changed(acHint);
}

void TAction::SetImageIndex(int Value)
{
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    Changed(acImageIndex);
}

void TAction::SetEnabled(bool Value)
{
    if (Value == FEnabled) return;
    FEnabled = Value;
    Changed(acEnabled);
}

void TAction::SetChecked(bool Value)
{
    if (Value == FChecked) return;
    FChecked = Value;
    // With A checked and B of the same group being checked, A is unchecked and its clients told
    // first, then B's. The inner call passes false, so it goes no deeper.
    if (Value && FGroupIndex > 0 && FActionList)
        for (TAction* other : FActionList->FActions)
            if (other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
    Changed(acChecked);
}

void TAction::SetVisible(bool Value)
{
    if (Value == FVisible) return;
    FVisible = Value;
    Changed(acVisible);
}

bool TAction::Execute()
{
    // The platform updates an action before it runs it.
    Update();
    // Tested after Update, so a handler that has just disabled the action stops it from running.
    if (!FEnabled || !OnExecute) return false;
    SafeCall(this, [this] { OnExecute(this); });
    return true;
}

bool TAction::Update()
{
    if (!OnUpdate) return false;
    SafeCall(this, [this] { OnUpdate(this); });
    return true;
}

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner)
{
    LiveLists().push_back(this);
    InstallIdleHook();
}

TActionList::~TActionList()
{
    std::erase(LiveLists(), this);
    // The actions outlive the list here; they only lose their link to it.
    for (TAction* action : FActions)
        action->FActionList = nullptr;
}

void TActionList::UpdateActions()
{
    const std::vector<TAction*> actions = FActions;
    for (TAction* action : actions)
        action->Update();
}

} // namespace vrex
