// The cave quest table: the panel it creates, its red dot and its opening rule.
#include "objects/buildings/CaveQuestTable.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "engine/base/Log.h"
#include "engine/services/RemoteContent.h"
#include "objects/buildings/ICaveQuestPanel.h"
#include "ui/framework/UIHolder.h"

namespace game {

// Creates the cave quest panel at scene start and keeps it hidden until a permitted tap opens it.
// The request may finish later, so the other methods reach the panel through Panel() and accept
// that there is none yet. Bus messages switch the red dot between openings, and opening the panel
// refreshes it. Without a popup holder the table still blocks its cells and listens, but has no
// panel.
void CaveQuestTable::Start() {
    SubscribeObstacle();
    caveMessages_.Subscribe();
    UIHolder* holder = UIHolder::Instance();
    if (holder == nullptr) {
        engine::Log::Error("CaveQuestTable: no popup holder in this scene; the cave quests have no panel");
        return;
    }
    // The completion action holds the table weakly, because the table can be destroyed before the
    // panel arrives.
    engine::WeakRef<CaveQuestTable> self(this);
    engine::RemoteContent::Current()
        .Instantiate(ICaveQuestPanel::TEMPLATE, holder->gameObject())
        ->OnCompleted([self](const engine::ContentRequest<engine::WeakRef<engine::GameObject>>& done) {
            if (!done.succeeded()) {
                engine::Log::Error(std::string("CaveQuestTable: the cave quest panel could not be made: ") +
                                   done.error());
                return;
            }
            engine::GameObject* root = done.result().Get();
            CaveQuestTable* table = self.Get();
            if (root == nullptr) return;
            if (table == nullptr) {
                // The table went while the panel was being made: the panel has nobody to open it.
                engine::Object::Destroy(root);
                return;
            }
            ICaveQuestPanel* created = root->GetComponent<ICaveQuestPanel>();
            if (created == nullptr) {
                engine::Log::Error(std::string("CaveQuestTable: the template '") + ICaveQuestPanel::TEMPLATE +
                                   "' makes no cave quest panel");
                engine::Object::Destroy(root);
                return;
            }
            table->panel = root;
            // Runs before the panel is hidden, so its quest rows exist even if the player never
            // opens it.
            created->Initialize();
            // Hidden at once, not with the closing tween: the panel is not seen until it is opened.
            root->SetActive(false);
        });
}

void CaveQuestTable::OnDestroy() {
    caveMessages_.Unsubscribe();
}

// A root already marked for destruction can still be reached through the reference, so it is
// treated as no panel.
ICaveQuestPanel* CaveQuestTable::Panel() const {
    engine::GameObject* root = panel.Get();
    return root != nullptr && !root->IsMarkedForDestroy() ? root->GetComponent<ICaveQuestPanel>() : nullptr;
}

void CaveQuestTable::SetNoti(bool shown) {
    if (engine::GameObject* dot = noti.Get()) dot->SetActive(shown);
}

void CaveQuestTable::Handle(const Message& message) {
    BuildingObject::Handle(message);
    if (message.type == ZelMessageType::OnDoneCaveQuest) {
        // A finished quest lights the dot directly. After a claim another quest may still be
        // waiting, so the panel is asked; without a panel the dot goes out.
        SetNoti(true);
    } else if (message.type == ZelMessageType::OnCompleteCaveQuest) {
        const ICaveQuestPanel* shown = Panel();
        SetNoti(shown != nullptr && shown->CheckQuestDone());
    }
}

bool CaveQuestTable::CanUnlock() const {
    return DataWrapperInfo::Level() >= unlockLevel && DataWrapperQuest::IsQuestCompleted(unlockQuestId);
}

void CaveQuestTable::OpenFunctionPanel() {
    ICaveQuestPanel* shown = Panel();
    // A tap does nothing while the table is locked, the panel is missing or it is already on
    // screen.
    if (!CanUnlock() || shown == nullptr || shown->IsShown()) return;
    // Once idQuest is completed, opening the table no longer sends this message.
    if (!DataWrapperQuest::IsQuestCompleted(idQuest))
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->SendMessage(Message::Of<ZelMessageType::OnCompleteQuest>({.id = id}));
    SetNoti(shown->CheckQuestDone());
    shown->Show();
}

} // namespace game
