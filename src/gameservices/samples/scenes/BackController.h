// A sample scene's way back to the hub.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/widgets/Button.h"

namespace Vorn::Samples {

class BackController : public engine::Component {
public:
    engine::WeakRef<engine::Button> btnBack;
    void Start() override;
};

} // namespace Vorn::Samples
