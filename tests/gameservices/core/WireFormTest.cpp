// The client's wire forms: MessagePack arrays checked by a second decoder, JSON bodies, reply readers.
#include "gameservices/analytics/EventItem.h"
#include "gameservices/core/ClientTunables.h"
#include "gameservices/core/LoginInfo.h"
#include "gameservices/core/LoginResponse.h"
#include "gameservices/core/VornRequestResolver.h"
#include "gameservices/core/VornResponseResolver.h"
#include "gameservices/mail/MailBoxItem.h"
#include "gameservices/requests/ErrorMessage.h"
#include "gameservices/requests/JsonHelper.h"
#include "gameservices/requests/JsonResonseResolver.h"
#include "gameservices/requests/VornSerializer.h"
#include "gameservices/requests/resolvers/VornRequestResolver.h"

#include "engine/base/Log.h"
#include "engine/serial/MsgPackRecord.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>

namespace {

using namespace Vorn;
using ByteVector = std::vector<std::uint8_t>;

// Fixes the exact forms in which records are written and how replies are read back. Written
// MessagePack is decoded with the separate msgpack library, so a mistake shared by the engine's
// own writer and reader would still be noticed. Replies go through VornSerializer::Deserialize
// with packMode or jsonMode, which differ in the set of readers they are built from. An unreadable
// reply gives no value, and the captured log tells whether that was also reported as an error.
ByteVector BytesOf(std::string_view text) {
    return ByteVector(text.begin(), text.end());
}

// The decoded objects live in the returned handle, so a caller has to keep it in a variable for as
// long as it reads through get().
msgpack::object_handle Unpack(const ByteVector& bytes) {
    return msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A small record without a reader of its own in either mode. The text "unset" lets a member
// missing from the input be told from one sent empty.
struct ConfigLike {
    int environment = 0;
    std::string data = "unset";
    ENGINE_FIELDS(ConfigLike, environment, data)
};

class WireFormTest : public ::testing::Test {
protected:
    // The tunables are static, so a value set by one test, such as the 17 below, would otherwise
    // reach the next.
    ~WireFormTest() override { Utilities::Constants::ResetDefaults(); }

    testsupport::TempDataFolder dataFolder; // the reading device's id is kept in it
    engine::LogCapture log;
    // The readers come before the two modes because members are initialised in declaration order
    // and the modes are built from them.
    Core::VornResponseResolver packReaders;
    JsonResonseResolver jsonReaders;
    ResponseResolver packMode{packReaders};
    ResponseResolver jsonMode{jsonReaders};
};

TEST_F(WireFormTest, LoginRecordIsAnArrayOf13InDeclaredOrderWithTheirTypes) {
    // The five arguments become elements 0 to 4. The SDK version follows at 5, and the device
    // facts fill 6 to 12.
    LoginInfo info("app-1", "dev-1", "1.0.3", 1, "com.island.adventure");
    info.deviceName = "host";
    info.processorCount = 8;
    info.systemMemorySize = 70000; // needs a 32-bit integer form
    Core::VornRequestResolver writer;
    RequestInfo request("https://x.example/api/auth/sdk/login", "POST");
    writer.Resolve(request, info);
    EXPECT_EQ(request.contentType(), "application/x-msgpack");

    auto handle = Unpack(request.bodyRaw());
    const msgpack::object& array = handle.get();
    ASSERT_EQ(array.type, msgpack::type::ARRAY);
    // Asserted before the pointer is used, as the element checks below index up to 12.
    ASSERT_EQ(array.via.array.size, 13u);
    const msgpack::object* e = array.via.array.ptr;
    for (int i : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10})
        EXPECT_EQ(e[i].type, msgpack::type::STR) << "element " << i;
    // Elements 3, 11 and 12 are the platform number, the processor count and the memory size. A
    // value that is not negative decodes as a positive integer, whatever its width.
    for (int i : {3, 11, 12})
        EXPECT_EQ(e[i].type, msgpack::type::POSITIVE_INTEGER) << "element " << i;
    EXPECT_EQ(e[0].as<std::string>(), "app-1");
    EXPECT_EQ(e[1].as<std::string>(), "dev-1");
    EXPECT_EQ(e[2].as<std::string>(), "1.0.3");
    EXPECT_EQ(e[3].as<int>(), 1);
    EXPECT_EQ(e[4].as<std::string>(), "com.island.adventure");
    EXPECT_EQ(e[5].as<std::string>(), "1.2.1.1");
    EXPECT_EQ(e[6].as<std::string>(), "host");
    EXPECT_EQ(e[11].as<int>(), 8);
    EXPECT_EQ(e[12].as<int>(), 70000);
    // The smallest forms: a fixarray of 13, and the memory size as uint32 (0xce) in the last five bytes.
    const ByteVector& bytes = request.bodyRaw();
    // A fixarray keeps its count in the low four bits: 0x90 + 13 = 0x9d.
    EXPECT_EQ(bytes.front(), 0x9d);
    // 70000 is above 65535, the 16-bit limit, so one type byte and four value bytes are needed.
    EXPECT_EQ(bytes[bytes.size() - 5], 0xce);
}

TEST_F(WireFormTest, LoginRecordReadBackKeepsOnlyTheSendersFiveMembers) {
    LoginInfo sent("app-1", "dev-1", "1.0.3", 2, "pk");
    sent.deviceName = "sender's phone";
    sent.processorCount = 99;
    std::string error;
    auto back = engine::MsgPackRecord::FromMsgPack<LoginInfo>(engine::MsgPackRecord::ToMsgPack(sent), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->appId, "app-1");
    EXPECT_EQ(back->deviceId, "dev-1");
    EXPECT_EQ(back->version, "1.0.3");
    EXPECT_EQ(back->os, 2);
    EXPECT_EQ(back->pkName, "pk");
    // A record made on this device. Device facts that are read back must match it and not the
    // sender, so the 99 processors set above are dropped.
    const LoginInfo reader("");
    EXPECT_EQ(back->deviceName, reader.deviceName);
    EXPECT_EQ(back->processorCount, reader.processorCount);
    EXPECT_EQ(back->sdkVersion, "1.2.1.1");
}

TEST_F(WireFormTest, LoginReplyKeepsItsNineValuesAndAll64Bits) {
    LoginResponse reply;
    reply.accessToken = "tok";
    // Larger than 2^53, so a detour through a double would change the last digits.
    reply.utcTime = 639028512001234567LL;
    reply.userId = "u-7";
    reply.logBatchSize = 25;
    reply.delayTimeSendScore = 30;
    reply.delaySendTimePlay = 60;
    reply.isTest = true;
    reply.allowTracking = true;
    ByteVector bytes = engine::MsgPackRecord::ToMsgPack(reply);
    auto handle = Unpack(bytes);
    ASSERT_EQ(handle.get().via.array.size, 9u);
    EXPECT_EQ(handle.get().via.array.ptr[1].as<std::int64_t>(), 639028512001234567LL);

    auto back = VornSerializer::Deserialize<LoginResponse>(bytes, packMode);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->accessToken, "tok");
    EXPECT_EQ(back->utcTime, 639028512001234567LL);
    EXPECT_EQ(back->userId, "u-7");
    EXPECT_EQ(back->logBatchSize, 25);
    EXPECT_EQ(back->delayTimeSendScore, 30);
    EXPECT_EQ(back->delaySendTimePlay, 60);
    EXPECT_TRUE(back->isTest);
    // Left false between two members that are true, so flags shifted by one place would be
    // noticed.
    EXPECT_FALSE(back->isNew);
    EXPECT_TRUE(back->allowTracking);
}

TEST_F(WireFormTest, ShortLoginRepliesKeepTheClientsCurrentTunablesAndLongOnesAreCut) {
    // Differs from the default of 10, so the check below shows that a short reply takes the
    // current value and not the default.
    Utilities::Constants::LogBatchSize = 17;
    // Two elements supply the token and the server time; the other seven members keep their
    // initial values.
    ByteVector shortReply = nlohmann::json::to_msgpack(nlohmann::json::array({"tok", 5}));
    auto a = VornSerializer::Deserialize<LoginResponse>(shortReply, packMode);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->accessToken, "tok");
    EXPECT_EQ(a->utcTime, 5);
    EXPECT_EQ(a->logBatchSize, 17);
    EXPECT_EQ(a->delayTimeSendScore, 20);
    EXPECT_FALSE(a->allowTracking);

    // Eleven elements for nine members. The extra text and the nested array at the end are skipped
    // without an error, and element 5 is still read as delaySendTimePlay.
    ByteVector longReply = nlohmann::json::to_msgpack(nlohmann::json::array(
        {"t", 1, "u", 3, 4, 5, false, true, true, "extra", nlohmann::json::array({1, 2})}));
    auto b = VornSerializer::Deserialize<LoginResponse>(longReply, packMode);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->delaySendTimePlay, 5);
    EXPECT_TRUE(b->isNew);
    EXPECT_TRUE(b->allowTracking);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(WireFormTest, EventsWriteNilForAnAbsentListAndAnEmptyArrayForAnEmptyOne) {
    // Byte by byte: 0x92 is an array of two, 0xa1 a string of one character, then the character,
    // then 0xc0 for nil. With an empty list the last byte is 0x90, an array of none.
    EXPECT_EQ(engine::MsgPackRecord::ToMsgPack(EventItem("e", std::nullopt)),
              (ByteVector{0x92, 0xa1, 'e', 0xc0}));
    EXPECT_EQ(engine::MsgPackRecord::ToMsgPack(EventItem("e")), (ByteVector{0x92, 0xa1, 'e', 0x90}));

    std::vector<EventItem> batch{EventItem("level_log"), EventItem("ads_log")};
    // Given as an integer but sent as text: the decoder below reads this value back as a string.
    batch[0].AddParameter({"utcTime", std::int64_t{639028512000000000}});
    batch[0].AddParameter({"sdkVersion", "1.2.1.1"});
    RequestInfo request("https://x.example/b", "POST");
    Core::VornRequestResolver().Resolve(request, batch);
    EXPECT_EQ(request.contentType(), "application/x-msgpack");
    auto handle = Unpack(request.bodyRaw());
    const msgpack::object& events = handle.get();
    ASSERT_EQ(events.via.array.size, 2u);
    const msgpack::object& first = events.via.array.ptr[0];
    ASSERT_EQ(first.via.array.size, 2u);
    EXPECT_EQ(first.via.array.ptr[0].as<std::string>(), "level_log");
    const msgpack::object& parameters = first.via.array.ptr[1];
    ASSERT_EQ(parameters.via.array.size, 2u);
    EXPECT_EQ(parameters.via.array.ptr[0].via.array.ptr[0].as<std::string>(), "utcTime");
    EXPECT_EQ(parameters.via.array.ptr[0].via.array.ptr[1].as<std::string>(), "639028512000000000");
    // The second event received no parameters, and its list is still an array, of length 0.
    EXPECT_EQ(events.via.array.ptr[1].via.array.ptr[1].via.array.size, 0u);
}

TEST_F(WireFormTest, JsonModeWritesABatchAsObjectsOfNamedParameters) {
    std::vector<EventItem> batch{EventItem("funnel_log"), EventItem("none", std::nullopt)};
    batch[0].AddParameter({"step", "a\"b"});
    batch[0].AddParameter({"n", std::int64_t{-3}});
    // A repeated name keeps its first position and takes the last value, so a"b does not appear in
    // the output. In MessagePack the parameters are a list of pairs instead.
    batch[0].AddParameter({"step", "last"});
    RequestInfo request("https://x.example/b", "POST");
    Resolvers::VornRequestResolver().Resolve(request, batch);
    EXPECT_EQ(request.contentType(), "application/json") << "JSON mode leaves the content type as it is";
    // Numbers are written as strings, here "-3". An absent list becomes an empty object, so JSON
    // does not keep the difference that nil makes in MessagePack.
    EXPECT_EQ(request.GetDataString(), R"([{"eventName":"funnel_log","parameters":{"step":"last","n":"-3"}},)"
                                       R"({"eventName":"none","parameters":{}}])");

    RequestInfo login("https://x.example/l", "POST");
    Resolvers::VornRequestResolver().Resolve(login, LoginInfo("a", "d", "v", 1, "p"));
    // ordered_json keeps the keys as they stand in the text. The plain json type would sort them
    // and hide a wrong order.
    auto object = nlohmann::ordered_json::parse(login.GetDataString());
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"appId", "deviceId", "version", "os", "pkName", "sdkVersion",
                                        "deviceName", "deviceModel", "deviceType", "operatingSystemFamily",
                                        "processorType", "processorCount", "systemMemorySize"}));
}

TEST_F(WireFormTest, MailHasSevenMembersInMessagePackAndTwelveInJson) {
    MailBoxItem mail;
    mail.id = "m1";
    mail.title = "Hi";
    mail.type = MailContentType::Reward;
    mail.reward = "gem:5";
    mail.rewardType = "gem";
    mail.link = "https://l";
    mail.createdAt = 638000000000000000LL;
    mail.read = true;
    // Just seven members have a place in the array. Adding or moving one shifts the indexes
    // checked below.
    auto handle = Unpack(engine::MsgPackRecord::ToMsgPack(mail));
    const msgpack::object& array = handle.get();
    ASSERT_EQ(array.via.array.size, 7u);
    EXPECT_EQ(array.via.array.ptr[3].as<int>(), 2);
    EXPECT_EQ(array.via.array.ptr[4].as<std::string>(), "gem:5");
    EXPECT_EQ(array.via.array.ptr[5].as<std::string>(), "https://l") << "rewardType has no MessagePack form";
    EXPECT_EQ(array.via.array.ptr[6].as<std::int64_t>(), 638000000000000000LL);

    auto back = engine::MsgPackRecord::FromMsgPack<MailBoxItem>(engine::MsgPackRecord::ToMsgPack(mail));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->link, "https://l");
    EXPECT_EQ(back->rewardType, "");
    // The flag was true when written but is not among the seven, so it comes back with its
    // default. The JSON form below does carry it.
    EXPECT_FALSE(back->read);

    auto json = nlohmann::json::parse(mail.ToJsonBody());
    EXPECT_EQ(json.size(), 12u);
    EXPECT_EQ(json["rewardType"], "gem");
    EXPECT_EQ(json["read"], true);
}

TEST_F(WireFormTest, MailboxReplies) {
    // For a list, a reply without bytes means no mail: the result is an empty list and not a
    // missing value.
    auto empty = VornSerializer::Deserialize<std::vector<MailBoxItem>>({}, packMode);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    // JSON text read in MessagePack mode. As MessagePack its first byte, 0x5b, would be the number
    // 91, so the mailbox list is taken as JSON here.
    auto none = VornSerializer::Deserialize<std::vector<MailBoxItem>>(BytesOf("[]"), packMode);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    // An unknown member is skipped, absent ones keep their defaults, and the last digit of
    // createdAt survives although the number is beyond 2^53.
    auto two = VornSerializer::Deserialize<std::vector<MailBoxItem>>(
        BytesOf(R"([{"id":"a","type":4,"unknown":1},{"id":"b","createdAt":638000000000000001}])"), jsonMode);
    ASSERT_TRUE(two);
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[0].type, MailContentType::Input);
    EXPECT_EQ((*two)[1].createdAt, 638000000000000001LL);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // Text that is not JSON gives no value and exactly one error line, unlike the empty reply
    // above.
    auto bad = VornSerializer::Deserialize<std::vector<MailBoxItem>>(BytesOf("<html>"), packMode);
    EXPECT_FALSE(bad);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "Failed to VornSerializer Deserialize Vorn.MailBoxItem[] error: $"),
              1);
}

TEST_F(WireFormTest, TextRepliesAreNeverNoneAndIllFormedUtf8IsMended) {
    // Text differs from records here: an empty body is an empty string, whereas an empty body for
    // ConfigLike gives no value.
    auto empty = VornSerializer::Deserialize<std::string>({}, packMode);
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, "");
    auto text = VornSerializer::Deserialize<std::string>(BytesOf("h\xC3\xA9llo"), packMode);
    EXPECT_EQ(*text, "h\xC3\xA9llo");
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the \xFF escape.
    auto mended = VornSerializer::Deserialize<std::string>(BytesOf("a\xFF"
                                                                   "b"),
                                                           packMode);
    // The bytes EF BF BD are U+FFFD, the replacement character, put in place of the single bad
    // byte while its neighbours stay.
    EXPECT_EQ(*mended, "a\xEF\xBF\xBD"
                       "b");
}

TEST_F(WireFormTest, UnlistedRecordsAreReadAsJsonInBothModes) {
    for (ResponseResolver* mode : {&packMode, &jsonMode}) {
        // The unknown member "more" is skipped, and environment, which is absent, keeps its 0.
        auto config = VornSerializer::Deserialize<ConfigLike>(BytesOf(R"({"data":"x","more":[1]})"), *mode);
        ASSERT_TRUE(config);
        EXPECT_EQ(config->data, "x");
        EXPECT_EQ(config->environment, 0);
        EXPECT_FALSE(VornSerializer::Deserialize<ConfigLike>({}, *mode)) << "an empty reply is none";
    }
    // Having no value is not always an error: the empty replies above are not logged.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(WireFormTest, TheLoginReplyReaderFollowsTheMode) {
    LoginResponse reply;
    reply.accessToken = "tok";
    auto fromPack =
        VornSerializer::Deserialize<LoginResponse>(engine::MsgPackRecord::ToMsgPack(reply), packMode);
    ASSERT_TRUE(fromPack);
    EXPECT_EQ(fromPack->accessToken, "tok");
    auto fromJson = VornSerializer::Deserialize<LoginResponse>(BytesOf(R"({"accessToken":"j"})"), jsonMode);
    ASSERT_TRUE(fromJson);
    EXPECT_EQ(fromJson->accessToken, "j");
    // The reply does not name this member, so it keeps the current tunable, here the default of
    // 10.
    EXPECT_EQ(fromJson->logBatchSize, 10);

    // The MessagePack mode does not fall back to JSON for a login reply. The same text that
    // jsonMode accepts gives no value and one error line.
    EXPECT_FALSE(VornSerializer::Deserialize<LoginResponse>(BytesOf(R"({"accessToken":"j"})"), packMode));
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "Failed to VornSerializer Deserialize Vorn.LoginResponse error: $"),
              1);
    EXPECT_FALSE(VornSerializer::Deserialize<LoginResponse>(ByteVector{0xc0}, packMode)) << "nil is none";
    // Still the one line from before: nil counts as a proper way to say "no value" and adds no
    // error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(WireFormTest, ErrorBodies) {
    // Error bodies are read as JSON even in MessagePack mode.
    auto full = VornSerializer::Deserialize<ErrorMessage>(BytesOf(R"({"StatusCode":600,"Message":"down"})"),
                                                          packMode);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->Message, "down");
    // An absent message becomes an empty string, and the record itself is still returned.
    auto lacking = VornSerializer::Deserialize<ErrorMessage>(BytesOf(R"({"StatusCode":400})"), packMode);
    ASSERT_TRUE(lacking);
    EXPECT_EQ(lacking->Message, "");
}

TEST_F(WireFormTest, JsonArraysThroughTheItemsWrapper) {
    std::vector<ConfigLike> items{{1, "a"}, {2, "b"}};
    // Writing wraps the list in an object with the member Items, while the reader below is given a
    // bare array.
    EXPECT_EQ(Extension::JsonHelper::ArrayToJsonString(items),
              R"({"Items":[{"environment":1,"data":"a"},{"environment":2,"data":"b"}]})");
    auto back = Extension::JsonHelper::ArrayFromJson<ConfigLike>(R"([{"environment":2}])");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].data, "unset");
    // A single object is not taken as a list of one. The failure is thrown here, where
    // VornSerializer would return no value.
    EXPECT_THROW(Extension::JsonHelper::ArrayFromJson<ConfigLike>(R"({"environment":2})"), DeserializeError);
}

} // namespace
