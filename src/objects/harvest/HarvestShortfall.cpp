// The shortfall paths of a harvest.
#include "objects/harvest/HarvestShortfall.h"

#include "core/container/ManagerExtension.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/scene/WeakRef.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IMissingItemPanel.h"
#include "ui/framework/seams/IShortfallPaths.h"

#include <utility>

namespace game {

// Chooses a way forward from the id of a price that cannot be met, and does nothing when the
// screen it needs has no instance. Gems and energy are handed to the HUD, while an id whose second
// character is an underscore goes to the popup together with the retry.
void HarvestShortfall::Follow(const CountObject& price, const engine::Object& host,
                              std::function<void()> retry) {
    if (price.id == DataWrapperItem::GEM) {
        if (IShortfallPaths* hud = Seam<IShortfallPaths>::Instance()) hud->OnClickAddGem();
    } else if (price.id == DataWrapperItem::ENERGY) {
        ManagerExtension::DelayInvoke(
            &host,
            [] {
                if (IShortfallPaths* hud = Seam<IShortfallPaths>::Instance()) hud->OnClickAddEnergy();
            },
            0);
    } else if (price.id.size() > 1 && price.id[1] == '_') {
        // The purchase callback may run after the host is gone, so it holds the host weakly.
        engine::WeakRef<const engine::Object> self(&host);
        if (IMissingItemPanel* missing = Seam<IMissingItemPanel>::Instance())
            missing->Show(price.id, price.count - DataWrapperItem::GetItem(price.id),
                          [self, retry = std::move(retry)] {
                              // Waiting a frame lets the caller finish resetting its own state
                              // before the retry runs.
                              if (const engine::Object* live = self.Get())
                                  ManagerExtension::DelayInvoke(live, retry, 0);
                          });
    }
}

} // namespace game
