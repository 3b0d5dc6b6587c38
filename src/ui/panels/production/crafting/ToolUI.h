// One tool card of the crafting and salvage panels: the tool's picture (grey while the player's level is
// below its unlock level), the count held, and a selection mark. Taps and drags go to the panel.
#pragma once

#include "core/container/BusSubscription.h"
#include "core/container/IMessageHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/world2d/Material.h"

#include <functional>
#include <string>

namespace game {

class ToolUI : public engine::Component,
               public IMessageHandle,
               public engine::IBeginDragHandler,
               public engine::IDragHandler {
public:
    using Callback = std::function<void(ToolUI&)>;

    // Scene data.
    engine::WeakRef<engine::Text> countText;
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::GameObject> select;
    engine::MaterialPtr grayMat;
    Callback onClick;
    Callback onDrag;
    std::string ID;

    void Init(const std::string& id, Callback click, Callback drag);
    // "x" and the count held.
    void ChangeInventory();
    void OnClick();
    void OnDrag();
    void SetSelectionActive(bool active);
    // Whether the player's level reaches the tool's unlock level (a tool without a row counts as locked).
    bool IsLevelPlayerEnough() const;

    void Handle(const Message& message) override;
    void OnEnable() override;
    void OnDisable() override { subscription_.Unsubscribe(); }
    void OnBeginDrag(engine::PointerEventData&) override { OnDrag(); }
    void OnDrag(engine::PointerEventData&) override {}

private:
    BusSubscription subscription_{this,
                                  {ZelMessageType::OnMiningResource, ZelMessageType::OnCollectToolCraft,
                                   ZelMessageType::OnAlterCrafting}};
};

} // namespace game
