// An interface text: content with optional rich-text tags, font size, colour, alignment and wrapping.
#pragma once

#include "engine/base/Watched.h"
#include "engine/math/Vector2.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/RichText.h"
#include "engine/ui/canvas/TextAnchor.h"
#include "engine/ui/layout/ILayoutElement.h"

#include <string>
#include <vector>

namespace engine {

// The fields that decide the text's sizes are watched: changing one lays out again what the text feeds
// (its fitter, its parent's group), and nothing else.
class Text : public Graphic, public ILayoutElement, protected WatchedOwner {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    Watched<std::string> text{this};
    Watched<std::string> font{this}; // a font name the window maps to a file; empty: the default font
    Watched<int> fontSize{this, 14};
    Watched<FontStyle> fontStyle{this, FontStyle::Normal};
    Watched<float> lineSpacing{this, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    Watched<bool> supportRichText{this, true};
    Watched<HorizontalWrapMode> horizontalOverflow{this, HorizontalWrapMode::Wrap};
    Watched<VerticalWrapMode> verticalOverflow{this, VerticalWrapMode::Truncate};
    // Off unless set: then the largest size in min..max whose text fits the rectangle is used; when wrapping,
    // a size fits only if no word has to break between characters (unless even the smallest breaks one).
    Watched<bool> resizeTextForBestFit{this, false};
    Watched<int> resizeTextMinSize{this, 10};
    Watched<int> resizeTextMaxSize{this, 40};

    // One laid-out line: its runs and where it starts, in the rectangle's own space (top-left of the line).
    struct Line {
        std::vector<TextRun> runs;
        Vector2 origin;
        float width = 0;
        float height = 0;
    };
    struct Layout {
        std::vector<Line> lines; // lines cut off by vertical truncation are left out
        float fontSize = 0;      // after best fit
        float width = 0;         // widest line
        float height = 0;        // all lines, truncated ones included
        bool brokenWord = false; // a word longer than a line was broken between characters
    };

    // The styled runs of the content (the whole text in one style when rich text is off).
    std::vector<TextRun> Runs() const;
    // The content as it reads on screen: rich-text tags removed.
    std::string displayedText() const;
    // Lines as drawn in the current rectangle.
    Layout CurrentLayout() const;

    float preferredWidth() const;  // widest line, no wrapping
    float preferredHeight() const; // at the current width

    float GetMinSize(int) const override { return 0; }
    float GetPreferredSize(int axis) const override {
        return axis == 0 ? preferredWidth() : preferredHeight();
    }
    float GetFlexibleSize(int) const override { return -1; }

protected:
    void OnWatchedChanged() override;

private:
    std::vector<TextRun> RunsAt(float size) const;
    Layout LayoutAt(float size, float width, bool wrap) const;
};

} // namespace engine
