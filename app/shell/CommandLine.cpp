// The arguments a program of the game starts with.
#include "app/shell/CommandLine.h"

#include <cstdlib>
#include <iostream>
#include <utility>

namespace game {

CommandLine::CommandLine(std::string program, int argc, char** argv)
    : program_(std::move(program))
    , argc_(argc)
    , argv_(argv) {}

bool CommandLine::Next() {
    if (index_ + 1 >= argc_) return false;
    option_ = argv_[++index_];
    return true;
}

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
    if (end == text.c_str() || *end != '\0') return std::nullopt;
    return number;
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
