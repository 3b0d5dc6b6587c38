// The arguments a program of the game starts with.
#include "app/shell/CommandLine.h"

#include <cstdlib>
#include <iostream>
#include <utility>

namespace game {

// `argv` is not copied and must outlive this object. The index starts at 0, the program's own
// name, so the first Next() gives argv[1].
CommandLine::CommandLine(std::string program, int argc, char** argv)
    : program_(std::move(program))
    , argc_(argc)
    , argv_(argv) {}

bool CommandLine::Next() {
    if (index_ + 1 >= argc_) return false;
    option_ = argv_[++index_];
    return true;
}

// Whatever follows is taken, even text with a leading dash, so "-5" works as a value.
std::string CommandLine::Value() {
    if (index_ + 1 >= argc_) {
        Error(option_ + " needs a value");
        std::exit(2);
    }
    return argv_[++index_];
}

std::optional<double> CommandLine::Number() {
    const std::string text = Value();
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // The first test catches text with no number at all, the second leftovers as in "12px". The
    // argument is consumed either way.
    if (end == text.c_str() || *end != '\0') return std::nullopt;
    return number;
}

namespace {
// One side of a size: the whole text is a whole number in range.
std::optional<int> Side(const std::string& text) {
    // Six digits at most keep the sum below a million, so it cannot overflow.
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < CommandLine::kMinSide || value > CommandLine::kMaxSide) return std::nullopt;
    return value;
}
} // namespace

// "800x600" splits at the first x; "1x2x3" fails because "2x3" is not a number. In the
// two-argument form a bad width returns before the height is read, leaving the next argument
// unconsumed.
std::optional<CommandLine::Size> CommandLine::ScreenSize() {
    const std::string first = Value();
    std::optional<int> width;
    std::optional<int> height;
    if (const std::size_t x = first.find('x'); x != std::string::npos) {
        width = Side(first.substr(0, x));
        height = Side(first.substr(x + 1));
    } else {
        width = Side(first);
        if (!width) return std::nullopt;
        height = Side(Value());
    }
    if (!width || !height) return std::nullopt;
    return Size{*width, *height};
}

int CommandLine::NotOwn(void (*usage)()) const {
    if (option_ == "--help" || option_ == "-h") {
        usage();
        return 0;
    }
    Error("unknown option " + option_);
    usage();
    return 2;
}

void CommandLine::Error(std::string_view message) const {
    std::cerr << program_ << ": " << message << "\n";
}

} // namespace game
