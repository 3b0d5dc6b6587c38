// The wait popup of the away order source "os_1" (made on first read, see ui/framework/BasePopup.h): the
// price of ending the wait now, 1 gem per started 300 s left, counted down each second; paying draws the
// next batch and brings the source back.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "ui/framework/BasePopup.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Text;
}

namespace game {

class TradeBoatWaitUI : public BasePopup<TradeBoatWaitUI> {
public:
    static constexpr const char* SOURCE_ID = "os_1";
    static constexpr int32_t SECONDS_PER_GEM = 300;

    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the frame
    engine::WeakRef<engine::Text> textGem;     // the price shown is the price charged

    // Run time: what runs after a paid skip, or none.
    std::function<void()> onEndTime;

    // ceil(left / 300) gems, without a free threshold.
    static int Price(int32_t secondsLeft);

    void Show(std::function<void()> endTime);
    // Pays the shown price (or opens the gem offer when short), draws the next batch, closes and runs
    // `onEndTime`.
    void OnClickEnd();
    // Closes without `onEndTime`, as the wait ending by itself does.
    void OnClickClose();

    void OnDisable() override;

private:
    engine::Routine PriceCountDown();
    int ShownPrice() const;

    engine::RoutineHandle price_;
    bool closing_ = false;
};

} // namespace game
