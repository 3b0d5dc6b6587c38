// The wheel's red dot: shown while a new day's free spin waits, from the day after a free spin was taken or
// from the moment the wheel building reaches level 2 on island 5. It decides once per map load and then
// follows the wheel's renewal on every data change.
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace game {

class PirateWheelNoti : public engine::Component, public IMessageHandle {
public:
    static constexpr int WHEEL_ISLAND = 5;
    static constexpr int OPEN_LEVEL = 2;

    engine::WeakRef<engine::GameObject> dot; // the picture shown and hidden

    void OnEnable() override;
    void OnDestroy() override;
    void Handle(const Message& message) override;

    bool IsDotShown() const;
    bool ListensToDataChange() const { return dataSubscribed_; }
    bool ListensToBuildHouse() const { return buildSubscribed_; }

private:
    void SetDot(bool shown);
    void Unsubscribe();

    bool dataSubscribed_ = false;
    bool buildSubscribed_ = false;
    bool destroyHooked_ = false;
};

} // namespace game
