// UTF-8 and UTF-16 conversion.
#include "engine/base/TextEncoding.h"

#include <cstdint>

namespace engine {

namespace {

// Converts between UTF-8 and UTF-16 one code point at a time, and checks UTF-8 by the same
// decoding. Next does the strict decoding for both the conversion and the check, so the two agree
// on what is ill-formed. The conversions never fail: they put this replacement character where the
// input is bad and carry on.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one scalar at `pos`; returns false (and advances past the maximal bad part) when ill-formed.
bool Next(std::string_view s, std::size_t& pos, char32_t& out) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // The caller must pass pos < s.size(), since the lead byte is read unchecked.
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        out = b0;
        ++pos;
        return true;
    }
    int length;
    char32_t value;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        value = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        value = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;  // no overlong forms
        if (b0 == 0xED) high = 0x9F; // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        value = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;  // no overlong forms
        if (b0 == 0xF4) high = 0x8F; // nothing beyond U+10FFFF
    } else {
        // Lands here for a stray continuation byte, for C0 and C1 (overlong) and for F5 and above.
        // One byte is consumed, so callers' loops always move on.
        ++pos;
        return false;
    }
    std::size_t i = pos + 1;
    for (int k = 1; k < length; ++k, ++i) {
        unsigned char lo = k == 1 ? low : 0x80;
        unsigned char hi = k == 1 ? high : 0xBF;
        if (i >= s.size() || byte(i) < lo || byte(i) > hi) {
            // The offending byte is not consumed, as it may start the next character: E2 82 41
            // gives one U+FFFD and then 'A'.
            pos = i;
            return false;
        }
        // Each continuation byte adds six bits. E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    pos = i;
    out = value;
    return true;
}

// Expects a scalar value, no surrogate and nothing above U+10FFFF, as it checks neither.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::u16string TextEncoding::Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four give two, and a bad part of at
    // least one byte gives one.
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t c = 0;
        if (!Next(utf8, pos, c)) c = kReplacement;
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // The remaining 20 bits are split in two halves. U+1F600 leaves 0xF600, giving D83D
            // and DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
        }
    }
    return out;
}

std::string TextEncoding::Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() + utf16.size() / 2);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // The bound on i + 1 comes before the read, so a high surrogate at the very end falls to
        // the replacement branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

bool TextEncoding::IsValidUtf8(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t c = 0;
        // Judged by the return value and not by the character, so a genuine U+FFFD in the text is
        // valid. Empty text is valid too.
        if (!Next(utf8, pos, c)) return false;
    }
    return true;
}

} // namespace engine
