// The three layers of a save file.
#include "data/save/SaveFile.h"

#include "core/clock/Utils.h"
#include "engine/base/TextEncoding.h"
#include "engine/serial/Nrbf.h"

namespace game {

namespace {

// The scramble works on 16-bit characters, so the text crosses UTF-16 both ways.
std::string Scramble(std::string_view utf8) {
    return engine::TextEncoding::Utf16ToUtf8(Utils::XOROperator(engine::TextEncoding::Utf8ToUtf16(utf8)));
}

} // namespace

std::string SaveFile::Encode(std::string_view json) {
    return engine::Nrbf::WriteString(Scramble(json));
}

std::optional<std::string> SaveFile::Decode(std::string_view bytes, std::string* error) {
    auto scrambled = engine::Nrbf::ReadString(bytes, error);
    if (!scrambled) return std::nullopt;
    return Scramble(*scrambled);
}

} // namespace game
