// An island's opening curtain: plays "out" when the island has loaded and then hides itself.
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace game {

class CloudOpenScene : public engine::Component, public IMessageHandle {
public:
    // How long the "out" animation covers the island.
    static constexpr float HIDE_DELAY = 0.667f;

    static CloudOpenScene* Instance() { return instance_.Get(); }

    void Handle(const Message& message) override;

    void Awake() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    static inline engine::WeakRef<CloudOpenScene> instance_;
    bool subscribed_ = false;
};

} // namespace game
