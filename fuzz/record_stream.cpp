// The one-string record stream, the outer layer of the save files: any bytes read as a stream, and any
// string written as one, read back unchanged.
#include "FuzzSupport.h"

#include "engine/serial/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    const std::string_view input = fuzzing::Text(data, size);
    if (const std::optional<std::string> text = engine::Nrbf::ReadString(input)) {
        fuzzing::Require(engine::Nrbf::ReadString(engine::Nrbf::WriteString(*text)) == *text,
                         "a string read from a stream does not survive being written again");
    }
    fuzzing::Require(engine::Nrbf::ReadString(engine::Nrbf::WriteString(input)) == std::string(input),
                     "a string written as a stream does not read back");
    return 0;
}
