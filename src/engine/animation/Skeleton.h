// One skeleton instance: its asset and the skin it shows.
#pragma once

#include "engine/animation/SkeletonData.h"

#include <string>
#include <string_view>

namespace engine {

class Skeleton {
public:
    explicit Skeleton(SkeletonDataPtr data = nullptr)
        : data_(std::move(data)) {}

    const SkeletonDataPtr& data() const { return data_; }
    void SetData(SkeletonDataPtr data) {
        data_ = std::move(data);
        skin_.clear();
    }

    // Empty while the asset's default skin shows.
    const std::string& skinName() const { return skin_; }
    // Shows the named skin; false (with an error log, the skin unchanged) when the asset has none of that
    // name.
    bool SetSkin(std::string_view skin);

private:
    SkeletonDataPtr data_;
    std::string skin_;
};

} // namespace engine
