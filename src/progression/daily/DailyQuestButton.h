// The HUD's daily-quest button: hidden below level 5, with a red dot until the popup has been opened
// (again after each UTC midnight the running game passes) and while a quest waits to be claimed.
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace game {

class DailyQuestButton : public engine::Component, public IMessageHandle {
public:
    static constexpr const char* OPENED_KEY = "is_open_dailyquest";

    // Scene data.
    engine::WeakRef<engine::GameObject> icon;
    engine::WeakRef<engine::GameObject> noti;

    void OnClick();
    void CheckNotiActive();
    void Handle(const Message& message) override;
    void Start() override;
    void OnDestroy() override;

private:
    void SubscribeQuests();
    void Unsubscribe();

    bool levelUpSubscribed_ = false;
    bool questsSubscribed_ = false;
    bool newDayListening_ = false;
};

} // namespace game
