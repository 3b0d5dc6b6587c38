// The ads ladder's button on the map interface and its red dot: hidden below the setting's level, shown
// from it (at activation or at the level-up that reaches it); the dot marks a new UTC day not yet opened.
// It also keeps a completed ladder purchase, whether or not the ladder is open. Scene service: one live
// instance, reached through Instance().
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/SceneService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace game {

class AdsRelaxController : public SceneService<AdsRelaxController>, public IMessageHandle {
public:
    engine::WeakRef<engine::GameObject> btnAdsRelax;
    engine::WeakRef<engine::GameObject> iconStatus;
    int levelRequired = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Handle(const Message& message) override;
    void OnClickBtnAdsRelax();

    bool IsButtonShown() const;
    bool IsDotShown() const;

private:
    void Listen(ZelMessageType type, bool on);
    bool levelSubscribed_ = false;
    bool buySubscribed_ = false;
};

} // namespace game
