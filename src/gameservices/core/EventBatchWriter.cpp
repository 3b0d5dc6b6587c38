// The MessagePack form of an event batch, written directly: the hot path of analytics logging.
#include "gameservices/core/EventBatchWriter.h"

#include <string>

namespace Vorn::Core {

namespace {

// Appends an event batch to one byte vector in a single forward walk, using MessagePack's
// big-endian numbers. ArrayHeader and String pick the shortest header for a length and leave
// longer lengths to Big. Since each header states its count up front, the caller must write
// exactly that many elements after it.
void Big(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Up to 15 elements the count sits in the header byte itself: 15 gives 0x9f, while 16 gives 0xdc
// 0x00 0x10.
void ArrayHeader(std::vector<std::uint8_t>& out, std::size_t size) {
    if (size <= 15) {
        out.push_back(static_cast<std::uint8_t>(0x90 | size));
    } else if (size <= 0xffff) {
        out.push_back(0xdc);
        Big(out, size, 2);
    } else {
        out.push_back(0xdd);
        Big(out, size, 4);
    }
}

// The length counts bytes, not characters, as the format demands for UTF-8. A text of 31 bytes
// starts with 0xbf, one of 32 with 0xd9 0x20.
void String(std::vector<std::uint8_t>& out, const std::string& text) {
    const std::size_t size = text.size();
    if (size <= 31) {
        out.push_back(static_cast<std::uint8_t>(0xa0 | size));
    } else if (size <= 0xff) {
        out.push_back(0xd9);
        Big(out, size, 1);
    } else if (size <= 0xffff) {
        out.push_back(0xda);
        Big(out, size, 2);
    } else {
        out.push_back(0xdb);
        Big(out, size, 4);
    }
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

std::vector<std::uint8_t> EventBatchWriter::ToMsgPack(const std::vector<EventItem>& batch) {
    // The estimate only saves reallocations. 5 is the longest array header, and the 3 per
    // parameter covers its pair header and two one-byte text headers; longer texts may exceed it
    // and the vector then grows.
    std::size_t estimate = 5;
    for (const EventItem& item : batch) {
        estimate += 8 + item.eventName.size();
        if (item.parameters)
            for (const Parameter& p : *item.parameters)
                estimate += 3 + p.name.size() + p.value.size();
    }
    std::vector<std::uint8_t> out;
    out.reserve(estimate);
    ArrayHeader(out, batch.size());
    for (const EventItem& item : batch) {
        ArrayHeader(out, 2);
        String(out, item.eventName);
        // An absent list is nil and a present but empty one is 0x90, so the reader can tell them
        // apart. A batch holding just "win" without parameters is 0x91 0x92 0xa3, the three
        // letters and 0xc0.
        if (!item.parameters) {
            out.push_back(0xc0);
            continue;
        }
        ArrayHeader(out, item.parameters->size());
        for (const Parameter& parameter : *item.parameters) {
            ArrayHeader(out, 2);
            String(out, parameter.name);
            String(out, parameter.value);
        }
    }
    return out;
}

} // namespace Vorn::Core
