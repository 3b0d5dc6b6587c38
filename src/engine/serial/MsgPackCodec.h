// The names of the MessagePack codecs without their bodies, for a header that declares the codec of its own
// record and defines it in its .cpp: nlohmann-json's full header then stays out of everything including it.
// The codecs themselves, and what a codec holds, are in MsgPackRecord.h.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

class MsgPackReadContext;

template <class T, class Enable = void> struct MsgPackCodec;

} // namespace engine
