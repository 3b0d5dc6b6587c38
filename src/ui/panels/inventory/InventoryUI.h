// The storage popup: what the player holds by tab (materials, special items, tools) with the storage
// capacity as a bar and a counter.
#pragma once

#include "core/container/BusSubscription.h"
#include "core/container/IMessageHandle.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/IStoragePanel.h"
#include "ui/panels/UpgradeButton.h"

#include <vector>

namespace game {

class InventoryUI : public BasePopup<InventoryUI, IStoragePanel>, public IMessageHandle {
public:
    // The closing is a little shorter than the shared one.
    static constexpr double CLOSE_SECONDS = 0.49;
    static constexpr double TAB_BUTTON_SECONDS = 0.2;
    static constexpr float UNSELECTED_TAB_SCALE = 0.88f;
    static constexpr const char* STORAGE_BUILDING = "b_03";

    // Scene data.
    engine::WeakRef<engine::GameObject> popup;             // the frame
    std::vector<engine::WeakRef<engine::GameObject>> tab;  // tab contents
    std::vector<engine::WeakRef<engine::GameObject>> icon; // tab buttons, same indices
    engine::WeakRef<engine::Slider> sliderQuantity;
    engine::WeakRef<engine::Text> textQuantity;
    engine::WeakRef<UpgradeButton> btnUpgrade; // of the storage building
    engine::AudioClipPtr appearClip;
    engine::AudioClipPtr disappearClip;

    // Makes the cells of every tab, inactive ones included.
    void Initialize() override;
    // Opens on the first tab with fresh counts and capacity.
    void Show() override;
    void Tab(int index);
    void UpdateQuantity();
    void Close();

    void Handle(const Message& message) override;
    void OnEnable() override { subscription_.Subscribe(); }
    void OnDisable() override { subscription_.Unsubscribe(); }

private:
    void InitUpgradeButton();

    BusSubscription subscription_{this, {ZelMessageType::OnDataChange}};
};

} // namespace game
