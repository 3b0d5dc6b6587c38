// The device-facts sample: one log line per fact the client's login record is built from.
#pragma once

#include "engine/scene/Component.h"

namespace Vorn::Samples {

class Test : public engine::Component {
public:
    void Start() override;
};

} // namespace Vorn::Samples
