// The save file's layers: the exact bytes of the stream, the scramble per 16-bit character, reading back.
#include "data/save/SaveFile.h"
#include "core/utils/Utils.h"
#include "engine/base/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::SaveFile;

// Encodes JSON texts into save streams, checks the streams against expected bytes and reads them
// back. SaveFile::Encode makes the stream, Seal puts an optional generation block and a trailer
// with a sum behind it, Decode reads the stream alone, and DecodeSealed also checks the sum where
// a trailer stands. Expected bytes come from two helpers: one lists them by value, so that zeros
// inside are kept, the other repeats the scramble. The later cases damage or cut a file and tell
// which damage must be refused.
std::string Bytes(std::initializer_list<unsigned> values) {
    std::string out;
    for (unsigned v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// The scramble as the file holds it: each UTF-16 character of the text combined with the key.
std::string Scrambled(const std::string& json) {
    // The text is widened before the XOR so that one key letter meets one UTF-16 unit. On the
    // UTF-8 bytes, a three-byte character would use up three key letters and the result would
    // differ.
    return engine::TextEncoding::Utf16ToUtf8(
        game::Utils::XOROperator(engine::TextEncoding::Utf8ToUtf16(json)));
}

TEST(SaveFile, A200ByteTextMakesThe225ByteStreamOfTheFormat) {
    // 9 characters before the run, 189 in it and 2 after it make 200, a length that needs a
    // two-byte prefix.
    const std::string json = "{\"text\":\"" + std::string(189, 'a') + "\"}";
    ASSERT_EQ(json.size(), 200u);
    const std::string file = SaveFile::Encode(json);
    ASSERT_EQ(file.size(), 225u);
    // 17 header bytes, the record type 0x06 with its four-byte id 1, then the length in groups of
    // seven bits, low group first: 200 = 1 * 128 + 72, so 72 with the top bit set gives 0xC8 and
    // 0x01 follows. These 24 bytes, 200 of text and the closing 0x0B make 225.
    const std::string head = Bytes({0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0,    0,
                                    0,    0,    0, 0, 0, 0x06, 0x01, 0,    0,    0,    0xC8, 0x01});
    EXPECT_EQ(file.substr(0, head.size()), head);
    // The scrambled text still takes 200 bytes: ASCII combined with an ASCII key stays below 0x80,
    // one byte per character in UTF-8.
    EXPECT_EQ(file.substr(head.size(), 200), Scrambled(json));
    EXPECT_EQ(static_cast<unsigned char>(file.back()), 0x0Bu);
    EXPECT_EQ(SaveFile::Decode(file), json);
}

TEST(SaveFile, LengthPrefixTakesOneByteUpTo127AndTwoFrom128) {
    struct Case {
        std::size_t length;
        std::string prefix;
    } const cases[] = {{0, Bytes({0x00})},
                       {127, Bytes({0x7F})},
                       {128, Bytes({0x80, 0x01})},
                       {16384, Bytes({0x80, 0x80, 0x01})}};
    // The lengths sit on the edges of the seven-bit groups: 127 fills one byte, 128 needs a
    // second, and 16384 = 128 * 128 needs a third. Length 0 still writes a prefix byte and must
    // read back as an empty text, not as a failure.
    for (const Case& c : cases) {
        const std::string json(c.length, ' ');
        const std::string file = SaveFile::Encode(json);
        EXPECT_EQ(file.size(), 17 + 5 + c.prefix.size() + c.length + 1) << c.length;
        EXPECT_EQ(file.substr(22, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(SaveFile::Decode(file), json) << c.length;
    }
}

TEST(SaveFile, TextsOutsideAsciiAndCharactersEqualToTheKeyRoundTrip) {
    // A key letter at its own position scrambles to a zero character, which the file must carry.
    std::string keyed(game::Utils::KEY);
    // The first text scrambles to zeros throughout. The second holds a character beyond 16 bits,
    // which is scrambled as two UTF-16 units, and the third has three-byte characters alone.
    const std::string texts[] = {keyed + keyed, "{\"name\":\"Đảo Ngọc 🌴\"}", "\xE6\x97\xA5\xE6\x9C\xAC"};
    for (const std::string& text : texts) {
        const std::string file = SaveFile::Encode(text);
        EXPECT_EQ(SaveFile::Decode(file), text);
    }
    const std::string zeros = Scrambled(keyed);
    // The expected string is built by count, since a literal of zeros would end at its first one.
    EXPECT_EQ(zeros, std::string(7, '\0'));
}

TEST(SaveFile, BytesAfterTheEndRecordAreIgnoredAndBrokenStreamsDoNotRead) {
    const std::string json = R"({"level":3})";
    const std::string file = SaveFile::Encode(json);
    EXPECT_EQ(SaveFile::Decode(file + "stray bytes \x01\x02"), json);

    std::string badHeader = file;
    // Byte 0 is the type of the header record, and byte 17, changed below, is the type of the text
    // record.
    badHeader[0] = 0x01;
    std::string otherRecord = file;
    otherRecord[17] = 0x07;
    // Dropping the last byte removes the end record 0x0B. A cut at 20 ends inside the four-byte
    // id, before any length is known.
    const std::string cases[] = {"",
                                 badHeader,
                                 otherRecord,
                                 file.substr(0, file.size() - 1),
                                 file.substr(0, 20),
                                 "not a save file at all"};
    for (const std::string& bytes : cases) {
        std::string error;
        EXPECT_FALSE(SaveFile::Decode(bytes, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

} // namespace

namespace {

TEST(SaveFile, TheTrailerFollowsTheEndRecordAndOlderReadersReadPast) {
    const std::string json = R"({"level":7,"tutorials":["tt1_1_2"]})";
    const std::string stream = SaveFile::Encode(json);
    const std::string sealed = SaveFile::Seal(stream);
    ASSERT_EQ(sealed.size(), stream.size() + SaveFile::kTrailerSize);
    EXPECT_EQ(sealed.substr(0, stream.size()), stream) << "the stream itself is unchanged";
    EXPECT_EQ(sealed.substr(stream.size(), 4), SaveFile::kTrailerMark);
    EXPECT_EQ(SaveFile::Decode(sealed), json) << "a reader that stops at the end record";
    EXPECT_EQ(SaveFile::DecodeSealed(sealed), json);
    EXPECT_EQ(SaveFile::DecodeSealed(stream), json) << "a file without a trailer reads as before";
}

TEST(SaveFile, TheSaveGenerationStandsBeforeTheSumAndOlderReadersReadPast) {
    const std::string json = R"({"id":1,"buildingStates":[]})";
    const std::string stream = SaveFile::Encode(json);
    const std::string sealed = SaveFile::Seal(stream, 0x0102030405060708ull);
    ASSERT_EQ(sealed.size(), stream.size() + SaveFile::kGenerationSize + SaveFile::kTrailerSize);
    EXPECT_EQ(sealed.substr(0, stream.size()), stream) << "the stream itself is unchanged";
    EXPECT_EQ(sealed.substr(stream.size(), 4), SaveFile::kGenerationMark);
    // The number is stored low byte first, right after the four-byte mark, whatever the byte order
    // of the machine.
    EXPECT_EQ(sealed.substr(stream.size() + 4, 8), std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
    uint64_t generation = 0;
    EXPECT_EQ(SaveFile::DecodeSealed(sealed, nullptr, &generation), json);
    EXPECT_EQ(generation, 0x0102030405060708ull);
    EXPECT_EQ(SaveFile::Decode(sealed), json) << "a reader that stops at the end record";
    // A reader that knows the sum alone: the sum matches, and the stream it hands on reads.
    const auto sumOnly = std::string_view(sealed).substr(0, sealed.size() - SaveFile::kTrailerSize);
    EXPECT_EQ(SaveFile::Decode(sumOnly), json);

    for (const std::string& older : {stream, SaveFile::Seal(stream)}) {
        // Starting from 99 shows that DecodeSealed itself writes the 0 and does not just leave the
        // caller's variable alone.
        generation = 99;
        EXPECT_EQ(SaveFile::DecodeSealed(older, nullptr, &generation), json);
        EXPECT_EQ(generation, 0u) << "a file without one is of no generation";
    }
    std::string damaged = sealed;
    // Offset 5 is past the mark, in the second byte of the number, so 0x07 becomes 0x17 while both
    // marks stay readable.
    damaged[stream.size() + 5] ^= 0x10;
    EXPECT_FALSE(SaveFile::DecodeSealed(damaged)) << "the sum covers the generation";
}

TEST(SaveFile, AnyFlippedBitBeforeOrInTheSumMakesTheFileDamaged) {
    const std::string sealed = SaveFile::Seal(SaveFile::Encode(R"({"level":7,"exp":12})"));
    const std::size_t markAt = sealed.size() - SaveFile::kTrailerSize;
    for (std::size_t at = 0; at < sealed.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = sealed;
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
            std::string error;
            const auto json = SaveFile::DecodeSealed(damaged, &error);
            if (at >= markAt && at < markAt + 4) {
                // A damaged mark reads as a file without a trailer; the stream before it is whole.
                EXPECT_TRUE(json.has_value()) << at << "/" << bit;
            } else {
                EXPECT_FALSE(json.has_value()) << at << "/" << bit;
                // Damage before the mark is reported as a failed sum, even where the stream alone
                // would still decode to some other text. For a flip in the sum itself, the refusal
                // is checked but not its wording.
                if (at < markAt) {
                    EXPECT_NE(error.find("integrity trailer"), std::string::npos) << at;
                }
            }
        }
    }
}

} // namespace
