// Tests that play on the shipped content put NeedsShippedContent first among their bases: the run's
// content is the folder the programs would find, and without it the test stops before the rest of its
// fixture is built, with the programs' own message, instead of playing on empty tables.
#pragma once

#include "data/tables/ShippedContent.h"
#include "engine/io/Resources.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace testsupport {

class NeedsShippedContent {
protected:
    NeedsShippedContent() {
        // Looked for once per test program; the folder is set again for each test, since tests with
        // content of their own move it.
        static const std::optional<std::string> missing = game::ShippedContent::Prepare();
        static const std::optional<engine::Resources::Path> root = engine::Resources::ContentRoot();
        if (missing) throw std::runtime_error(*missing);
        engine::Resources::SetContentRoot(*root);
    }
};

} // namespace testsupport
