// A named drawing style (normal, grey, outline...): scene pieces hold a shared one and swap it.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct Material {
    std::string name;

    // The shared built-ins; content may make others by name.
    static const std::shared_ptr<const Material>& Default() {
        static const auto material = std::make_shared<const Material>(Material{"Default"});
        return material;
    }
    static const std::shared_ptr<const Material>& Grey() {
        static const auto material = std::make_shared<const Material>(Material{"Grey"});
        return material;
    }
};

using MaterialPtr = std::shared_ptr<const Material>;

} // namespace engine
