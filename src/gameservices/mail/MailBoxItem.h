// One mailbox message: its JSON record and its shorter MessagePack form.
#pragma once

#include "engine/serial/ListLimit.h"
#include "engine/serial/MsgPackCodec.h"
#include "engine/serial/RecordFields.h"
#include "gameservices/mail/MailContentType.h"
#include "gameservices/requests/ISerializableObject.h"
#include "gameservices/utils/DateTime.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace Vorn {

struct MailBoxItem : SerializableObject<MailBoxItem> {
    std::string id;
    std::string title;
    std::string body;
    MailContentType type{};
    std::string reward;
    std::string rewardType;
    std::string link;
    std::int64_t createdAt = 0; // ticks: 100 ns since 0001-01-01
    std::int64_t expiredAt = 0;
    bool read = false;
    bool used = false;
    std::string metaData;

    // The instants the tick counts name, without any zone conversion. A count outside the calendar's
    // years 1 to 9999 (which the server should never send) is held at the nearer end instead of
    // overflowing.
    DateTime GetCreatedAtTime() const { return ToDate(createdAt); }
    DateTime GetExpiredAtTime() const { return ToDate(expiredAt); }

    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999
    static DateTime ToDate(std::int64_t ticks) {
        return FromDotNetTicks(std::clamp<std::int64_t>(ticks, 0, MAX_TICKS));
    }

    ENGINE_FIELDS(MailBoxItem, id, title, body, type, reward, rewardType, link, createdAt, expiredAt, read,
                  used, metaData)
};

namespace detail {
// The MessagePack form carries only these seven members, in this order.
struct MailBoxItemPacked {
    std::string id;
    std::string title;
    std::string body;
    MailContentType type{};
    std::string reward;
    std::string link;
    std::int64_t createdAt = 0;
    ENGINE_FIELDS(MailBoxItemPacked, id, title, body, type, reward, link, createdAt)
};
} // namespace detail

} // namespace Vorn

// Travels as MailBoxItemPacked. The bodies are in MailBoxItem.cpp: most of the client includes this
// header, and they would bring nlohmann-json's full header along.
template <> struct engine::MsgPackCodec<Vorn::MailBoxItem> {
    using Packed = Vorn::detail::MailBoxItemPacked;
    static Packed Pack(const Vorn::MailBoxItem& v) {
        return {v.id, v.title, v.body, v.type, v.reward, v.link, v.createdAt};
    }
    static nlohmann::json To(const Vorn::MailBoxItem& v);
    static bool From(const nlohmann::json& j, Vorn::MailBoxItem& out, MsgPackReadContext& context);
};

// A mailbox is read whole on every visit; a player's messages stay far below this. Each message costs about
// 300 bytes, so without the cap a 32 MiB reply of "{}" could ask for gigabytes.
template <> struct engine::ListLimit<Vorn::MailBoxItem> { static constexpr std::size_t value = 1000; };
