// The arguments a program of the game starts with, read one option at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Each program keeps its own options and usage text; this reads their values and numbers and answers
// misuse the same way in all of them: a line on the error stream that starts with the program's name,
// and exit status 2.
class CommandLine {
public:
    CommandLine(std::string program, int argc, char** argv);

    // Steps to the next argument; false after the last.
    bool Next();
    const std::string& option() const { return option_; }

    // The argument after the current option, which it consumes. Without one the process ends with
    // status 2 after "<program>: <option> needs a value": nothing after it could be read right.
    std::string Value();
    // Value() read in full as a number; nothing when any of it is not part of the number.
    std::optional<double> Number();
    // A screen size after the option, "WxH" in one argument or W and H in two, each a whole number from
    // kMinSide to kMaxSide; nothing when it is not one.
    struct Size {
        int width = 0;
        int height = 0;
    };
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 16384;
    std::optional<Size> ScreenSize();

    // The outcome of an option the program does not know: "--help" and "-h" print the usage and give 0;
    // anything else is reported before the usage and gives 2.
    int NotOwn(void (*usage)()) const;

    // "<program>: <message>" on the error stream.
    void Error(std::string_view message) const;

private:
    std::string program_;
    int argc_;
    char** argv_;
    int index_ = 0;
    std::string option_;
};

} // namespace game
