// The single ad router.
#include "gameservices/ads/CustomAdsController.h"

#include "engine/scene/GameObject.h"

namespace Vorn::Ads {

// Lets the base class collect its providers, then claims the single instance, or destroys its own
// object when another live router already holds it.
void CustomAdsController::Start() {
    VornAdManager::Start();
    if (CustomAdsController* live = Instance(); live != nullptr && live != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance_.Reset(this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void CustomAdsController::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the router that stays.
    if (instance_.Get() == this) instance_.Reset();
}

} // namespace Vorn::Ads
