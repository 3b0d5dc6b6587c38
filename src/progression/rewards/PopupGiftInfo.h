// A small read-only preview of what a reward box holds, placed by the panel that uses it: one slot (icon
// and count) per item, shown once every icon has arrived, hidden by the next press anywhere.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class PopupGiftInfo : public engine::Component {
public:
    // Template data: slot i is imageGift[i] with textGiftQuantity[i]; their number bounds one preview.
    std::vector<engine::WeakRef<engine::Image>> imageGift;
    std::vector<engine::WeakRef<engine::Text>> textGiftQuantity;

    // Fills the slots with the box's items; the preview shows itself when the last icon has arrived.
    void Init(const std::vector<CountObject>& rewards);

    void Update() override;

private:
    std::uint64_t request_ = 0; // icons of an earlier preview arriving late are dropped
};

} // namespace game
