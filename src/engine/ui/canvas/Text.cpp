// Interface texts: styled runs, word wrapping, alignment, truncation and best fit.
#include "engine/ui/canvas/Text.h"

#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/TextMetrics.h"
#include "engine/ui/canvas/UiMath.h"

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

// Lays out styled text into positioned lines. RunsAt produces the runs for a base size, LayoutAt
// measures their characters, breaks them into ranges and rebuilds runs per line, and CurrentLayout
// adds best fit, truncation and alignment for the current rectangle. The preferred sizes come from
// LayoutAt directly, at the plain font size. Character widths and line heights come from one
// process-wide metrics object, which is swapped and looked up under a mutex.
std::mutex metricsMutex;
// Callers must hold metricsMutex while they use the returned reference.
std::shared_ptr<const TextMetrics>& InstalledMetrics() {
    static std::shared_ptr<const TextMetrics> metrics;
    return metrics;
}

// `run` indexes the run list of the layout being built; the byte range lets a line copy the
// original bytes instead of encoding `c` again.
struct Glyph {
    char32_t c;
    std::size_t run;
    std::size_t byteBegin, byteEnd; // inside the run's text
    float advance;
};

// Decodes one UTF-8 sequence; a broken sequence counts as one replacement character per byte.
char32_t Decode(const std::string& s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
        ++i;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // i + extra is the index of the last byte needed. With "é" (C3 A9) at 0, 0 + 1 is below the
    // size 2; cut after C3, 1 is not below 1 and the byte is replaced.
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the next call starts at the byte that did not fit
            // and can still read it as a character.
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        c = (c << 6) | (n & 0x3F);
    }
    i += extra + 1;
    return c;
}

} // namespace

float TextMetrics::Advance(char32_t c, float size, bool, bool) const {
    if (c == '\n') return 0;
    return size * 0.5f;
}

float TextMetrics::LineHeight(float size) const {
    return size * 1.15f;
}

// Returns a plain reference with no share in ownership, and the lock covers only the choice of
// object.
const TextMetrics& TextMetrics::Instance() {
    static const TextMetrics headless;
    std::lock_guard lock(metricsMutex);
    const auto& installed = InstalledMetrics();
    return installed ? *installed : headless;
}

void TextMetrics::Install(std::shared_ptr<const TextMetrics> metrics) {
    std::lock_guard lock(metricsMutex);
    InstalledMetrics() = std::move(metrics);
}

// `size` is the base size only; runs inside a <size> tag keep the tag's own size, so best fit does
// not shrink them.
std::vector<TextRun> Text::RunsAt(float size) const {
    const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    const bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    if (!supportRichText) {
        if (text->empty()) return {};
        return {TextRun{text, color, size, bold, italic}};
    }
    return RichText::Parse(text.get(), color, size, bold, italic);
}

void Text::OnWatchedChanged() {
    CanvasUpdateService::MarkLayoutOf(gameObject());
}

std::vector<TextRun> Text::Runs() const {
    return RunsAt(static_cast<float>(fontSize));
}

std::string Text::displayedText() const {
    std::string out;
    for (const auto& run : Runs())
        out += run.text;
    return out;
}

// Measures and breaks the text without looking at the rectangle, so CurrentLayout can try sizes
// freely. Line origins are left for CurrentLayout to set.
Text::Layout Text::LayoutAt(float size, float width, bool wrap) const {
    const TextMetrics& metrics = TextMetrics::Instance();
    const std::vector<TextRun> runs = RunsAt(size);
    std::vector<Glyph> glyphs;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        for (std::size_t i = 0; i < s.size();) {
            const std::size_t begin = i;
            const char32_t c = Decode(s, i);
            glyphs.push_back(
                {c, r, begin, i, metrics.Advance(c, runs[r].size, runs[r].bold, runs[r].italic)});
        }
    }

    // Lines as glyph ranges [begin, end).
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    // Without a positive width there is nothing to wrap to; only '\n' then breaks lines.
    if (wrap && !(width > 0)) wrap = false;
    std::size_t start = 0;
    float lineWidth = 0;
    std::ptrdiff_t lastSpace = -1;
    bool brokenWord = false;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.c == '\n') {
            ranges.emplace_back(start, i);
            start = i + 1;
            lineWidth = 0;
            lastSpace = -1;
            continue;
        }
        // Spaces may hang over the edge, and `i > start` leaves at least one character on a line.
        // With 7 per character and width 35, "hello world" reaches 42 after the space; 'w' would
        // make 49, so the line becomes [0, 5) and the next starts at 6.
        if (wrap && g.c != ' ' && lineWidth + g.advance > width + 0.001f && i > start) {
            if (lastSpace >= static_cast<std::ptrdiff_t>(start)) {
                const auto space = static_cast<std::size_t>(lastSpace);
                ranges.emplace_back(start, space);
                start = space + 1;
                lineWidth = 0;
                // Characters already passed since the space move to the new line, so their widths
                // are counted again.
                for (std::size_t k = start; k < i; ++k)
                    lineWidth += glyphs[k].advance;
            } else {
                // A word longer than the line breaks between characters.
                brokenWord = true;
                ranges.emplace_back(start, i);
                start = i;
                lineWidth = 0;
            }
            lastSpace = -1;
        }
        if (g.c == ' ') lastSpace = static_cast<std::ptrdiff_t>(i);
        lineWidth += g.advance;
    }
    // Text ending in '\n' gets a last empty range, so the trailing blank line has height; empty
    // text gets no line at all.
    if (!glyphs.empty()) ranges.emplace_back(start, glyphs.size());

    Layout out;
    out.fontSize = size;
    out.brokenWord = brokenWord;
    for (const auto& [b, e] : ranges) {
        Line line;
        float tallest = 0;
        for (std::size_t k = b; k < e; ++k) {
            const Glyph& g = glyphs[k];
            const TextRun& run = runs[g.run];
            if (line.runs.empty() || line.runs.back().color != run.color ||
                line.runs.back().size != run.size || line.runs.back().bold != run.bold ||
                line.runs.back().italic != run.italic) {
                line.runs.push_back({"", run.color, run.size, run.bold, run.italic});
            }
            line.runs.back().text.append(run.text, g.byteBegin, g.byteEnd - g.byteBegin);
            line.width += g.advance;
            tallest = std::max(tallest, run.size);
        }
        // A blank line has no run to measure and takes the base size.
        if (tallest == 0) tallest = size;
        line.height = metrics.LineHeight(tallest) * lineSpacing;
        out.width = std::max(out.width, line.width);
        out.height += line.height;
        out.lines.push_back(std::move(line));
    }
    return out;
}

Text::Layout Text::CurrentLayout() const {
    const Rect r = rectTransform().rect();
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    Layout layout = LayoutAt(static_cast<float>(fontSize), r.width, wrap);
    if (resizeTextForBestFit) {
        const int hi = std::max(resizeTextMinSize, resizeTextMaxSize);
        const int lo = std::min(resizeTextMinSize, resizeTextMaxSize);
        // Tries sizes downward, so the first that fits is the largest. If none fits, the layout of
        // the smallest size is kept.
        for (int s = hi; s >= lo; --s) {
            layout = LayoutAt(static_cast<float>(s), r.width, wrap);
            // Wrapped lines are already held to the width, so a broken word is the sign of a size
            // too large.
            const bool fitsWidth = wrap ? !layout.brokenWord : layout.width <= r.width + 0.001f;
            if (layout.height <= r.height + 0.001f && fitsWidth) break;
        }
    }
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        float used = 0;
        std::size_t keep = 0;
        // Keeps whole lines from the top. With height 40 and lines of 16.1, two use 32.2 and a
        // third would need 48.3, so two stay; if even the first is too tall, none do.
        for (; keep < layout.lines.size(); ++keep) {
            if (used + layout.lines[keep].height > r.height + 0.001f) break;
            used += layout.lines[keep].height;
        }
        layout.lines.resize(keep);
    }
    // Alignment uses the height of the kept lines, not layout.height, which still includes the cut
    // ones.
    float shown = 0;
    for (const auto& line : layout.lines)
        shown += line.height;
    const float alignX = AlignmentOnAxis(alignment, 0);
    const float alignY = AlignmentOnAxis(alignment, 1);
    // y points up, so lines start at yMax and go down. With height 40, 32.2 shown and middle
    // alignment, the first line starts 3.9 below the top.
    float y = r.yMax() - (r.height - shown) * alignY;
    for (auto& line : layout.lines) {
        line.origin = {r.x + (r.width - line.width) * alignX, y};
        y -= line.height;
    }
    return layout;
}

float Text::preferredWidth() const {
    return LayoutAt(static_cast<float>(fontSize), 0, false).width;
}

float Text::preferredHeight() const {
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    // Wrapping uses the rectangle's present width, so the width has to be settled before this is
    // asked.
    return LayoutAt(static_cast<float>(fontSize), rectTransform().rect().width, wrap).height;
}

} // namespace engine
