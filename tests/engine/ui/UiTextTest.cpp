// Rich-text parsing, text layout (wrap, alignment, truncation, best fit) and image fills.
#include "UiFixture.h"

#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/RichText.h"
#include "engine/ui/canvas/Text.h"

#include <cmath>
#include <string>
#include <vector>

using namespace uitest;

namespace {

// Turns tagged strings into styled runs, lays text out in a rectangle and cuts pictures by a fill,
// comparing each result with numbers worked out by hand. The text sizes rest on one set of
// metrics: a character is half the font size wide and a line is 1.15 times the font size tall. The
// layout tests build a canvas through the fixture, change fields on a component and ask for the
// layout again, so later expectations in a test depend on the fields set earlier in it. Only the
// last test runs the engine, because tweens need time to pass.
class UiTextTest : public UiFixture {};

// One run as a case expects it; the runs of a case are compared in order, so adjacent text with
// different styles needs a piece of its own.
struct Piece {
    std::string text;
    std::string color; // hex of the run's colour, "" for the base colour
    float size;
    bool bold;
};

std::string Hex(Color c) {
    char buf[8];
    // Rounds instead of truncating, since a channel stored as n/255 may multiply back to slightly
    // less than n and would then print one too low. Channels within 0 to 1 give six digits, which
    // fit the buffer with their terminator.
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

TEST(RichTextTest, TagsBecomeStyledRunsAndBrokenTagsStayAsWritten) {
    const Color base = Color::black();
    struct Case {
        std::string input;
        std::vector<Piece> expected;
    };
    // The rows from the unclosed colour tag on hold tags that are unclosed, unopened, unknown or
    // carry a bad value; their text must come back whole, as one run in the base style. The nested
    // row shows that styles add up: "g" is both green and bold, and "b" after it is still bold but
    // back to the base colour. Empty input gives no runs at all, not one empty run.
    const Case cases[] = {
        {"<color=#E42C26>5</color>/<color=#7A1916>10</color>",
         {{"5", "E42C26", 14, false}, {"/", "", 14, false}, {"10", "7A1916", 14, false}}},
        {"<b>bold</b> plain", {{"bold", "", 14, true}, {" plain", "", 14, false}}},
        {"<size=40>big</size>small", {{"big", "", 40, false}, {"small", "", 14, false}}},
        {"<b><color=#00FF00>g</color>b</b>", {{"g", "00FF00", 14, true}, {"b", "", 14, true}}},
        {"<color=red>storage</color>/50", {{"storage", "FF0000", 14, false}, {"/50", "", 14, false}}},
        {"<color=\"#0000FF\">q</color>", {{"q", "0000FF", 14, false}}},
        {"<B>x</B>", {{"x", "", 14, true}}},
        {"<color=red>never closed", {{"<color=red>never closed", "", 14, false}}},
        {"</b>stray", {{"</b>stray", "", 14, false}}},
        {"a < b > c", {{"a < b > c", "", 14, false}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", "", 14, false}}},
        {"<size=-3>x</size>", {{"<size=-3>x</size>", "", 14, false}}},
        {"<u>x</u>", {{"<u>x</u>", "", 14, false}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto runs = RichText::Parse(c.input, base, 14, false, false);
        // Must stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(runs.size(), c.expected.size()) << c.input;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const Piece& e = c.expected[i];
            EXPECT_EQ(runs[i].text, e.text) << c.input;
            EXPECT_EQ(Hex(runs[i].color), e.color.empty() ? Hex(base) : e.color) << c.input;
            EXPECT_EQ(runs[i].size, e.size) << c.input;
            EXPECT_EQ(runs[i].bold, e.bold) << c.input;
        }
    }
    EXPECT_EQ(RichText::StripTags("<color=#04951A>3/5</color>"), "3/5");
}

// The tags are dropped when the text is read, not when it is assigned: switching rich text off
// afterwards brings them back without setting the string again.
TEST_F(UiTextTest, TextReadsWithoutTagsAndKeepsThemWhenRichTextIsOff) {
    auto* canvas = MakeCanvas();
    auto* text = MakeRect("t", canvas, {}, {200, 40}).gameObject()->AddComponent<Text>();
    text->text = "<color=#E42923>1d05h</color>";
    EXPECT_EQ(text->displayedText(), "1d05h");
    text->supportRichText = false;
    EXPECT_EQ(text->displayedText(), "<color=#E42923>1d05h</color>");
}

TEST_F(UiTextTest, LayoutWrapsAlignsAndTruncates) {
    auto* canvas = MakeCanvas();
    auto& rt = MakeRect("t", canvas, {}, {100, 30});
    auto* text = rt.gameObject()->AddComponent<Text>();
    text->fontSize = 20; // 10 wide per character, 23 high per line
    // At 10 per character "aaaa bbbb" takes 90 of the 100, while adding " cccc" would take 140, so
    // the break falls at the second space. Two lines are 46 high, more than the 30 available, and
    // the second is cut.
    text->text = "aaaa bbbb cccc";
    auto layout = text->CurrentLayout();
    ASSERT_EQ(layout.lines.size(), 1u) << "nine characters fit a line of 100; one 23-high line fits 30";
    EXPECT_EQ(layout.lines[0].runs[0].text, "aaaa bbbb");
    EXPECT_EQ(layout.lines[0].origin, Vector2(-50, 15)) << "upper left";
    EXPECT_FLOAT_EQ(layout.height, 46) << "the cut line still counts for the preferred height";
    EXPECT_FLOAT_EQ(text->preferredHeight(), 46);

    text->alignment = TextAnchor::MiddleCenter;
    // Without vertical overflow the second line would still be cut and there would be nothing to
    // centre. Four characters are 40 wide, so the second line starts at -20; the block of 46
    // starts 23 above the middle.
    text->verticalOverflow = Text::VerticalWrapMode::Overflow;
    layout = text->CurrentLayout();
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[1].runs[0].text, "cccc");
    EXPECT_FLOAT_EQ(layout.lines[1].origin.x, -20);
    EXPECT_FLOAT_EQ(layout.lines[0].origin.y, 23) << "centred: overflows equally above and below";

    // Lines no longer wrap at the width, yet a newline in the text still breaks them. The
    // preferred width is that of the longest line: six characters of 10.
    text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    text->text = "first\nsecond";
    layout = text->CurrentLayout();
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[1].runs[0].text, "second");
    EXPECT_EQ(text->preferredWidth(), 60);

    text->horizontalOverflow = Text::HorizontalWrapMode::Wrap;
    // Twelve characters need 120, so ten stay on the first line and two move to the next.
    text->text = "abcdefghijkl"; // one word wider than the line breaks between characters
    layout = text->CurrentLayout();
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].runs[0].text, "abcdefghij");
}

// Horizontal overflow keeps the text on one line, so width decides the size. Ten characters at
// size 20 fill exactly 100, and the line of 23 fits the height of 30. Forty characters would need
// size 5, so the result stops at the minimum of 8 although the text is then 160 wide.
TEST_F(UiTextTest, BestFitShrinksToTheLargestSizeThatFits) {
    auto* canvas = MakeCanvas();
    auto& rt = MakeRect("t", canvas, {}, {100, 30});
    auto* text = rt.gameObject()->AddComponent<Text>();
    text->text = "0123456789";
    text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 40;
    EXPECT_EQ(text->CurrentLayout().fontSize, 20) << "ten characters of size/2 in 100";
    text->text = "0123456789012345678901234567890123456789";
    EXPECT_EQ(text->CurrentLayout().fontSize, 8) << "never below the minimum";
}

// Height alone would allow larger sizes here. "Materials" at 24 is 108 wide; broken in two it
// would be 55.2 high and fit the 60, but the word must stay whole, so the size drops to 22, where
// it is 99 wide. "Tap Find to look" keeps 24, as it can break at a space into lines of 96 and 84.
TEST_F(UiTextTest, BestFitWhileWrappingShrinksRatherThanBreakAWord) {
    struct Case {
        const char* text;
        Vector2 box;
        float size; // the size best fit picks (characters are size/2 wide, lines 1.15 size tall)
        std::size_t lines;
    };
    for (const Case& c : {Case{"Materials", {100, 60}, 22, 1}, Case{"My decor", {100, 44}, 24, 1},
                          Case{"Tap Find to look", {100, 60}, 24, 2}, Case{"Building", {60, 44}, 15, 1}}) {
        auto* canvas = MakeCanvas();
        auto& rt = MakeRect("t", canvas, {}, c.box);
        auto* text = rt.gameObject()->AddComponent<Text>();
        text->text = c.text;
        text->fontSize = 24;
        text->resizeTextForBestFit = true;
        text->resizeTextMinSize = 10;
        text->resizeTextMaxSize = 24;
        const Text::Layout layout = text->CurrentLayout();
        EXPECT_EQ(layout.fontSize, c.size) << c.text;
        EXPECT_FALSE(layout.brokenWord) << c.text;
        EXPECT_EQ(layout.lines.size(), c.lines) << c.text;
        for (const Text::Line& line : layout.lines)
            EXPECT_LE(line.width, c.box.x) << c.text;
        EXPECT_LE(layout.height, c.box.y) << c.text;
    }
}

TEST_F(UiTextTest, MultibyteTextCountsCharactersNotBytes) {
    auto* canvas = MakeCanvas();
    auto* text = MakeRect("t", canvas, {}, {100, 30}).gameObject()->AddComponent<Text>();
    text->fontSize = 10;
    // Seven characters of 5 make 35; counting the ten bytes would give 50.
    text->text = "h\xC3\xA9llo \xE4\xB8\xAD"; // "héllo 中"
    EXPECT_EQ(text->preferredWidth(), 35);
    text->text = "\xE4\xB8"; // cut short: one replacement character per broken byte, no crash
    EXPECT_EQ(text->preferredWidth(), 10);
}

TEST_F(UiTextTest, ImageFillClampsAndCutsTheDrawnRectangle) {
    auto* canvas = MakeCanvas();
    auto* image = MakeImage("bar", canvas, {}, {200, 20});
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    // The rectangle spans -100 to 100, so a quarter is 50 wide and starts at -100, or at 50 when
    // filled from the right.
    image->SetFillAmount(0.25f);
    EXPECT_EQ(image->DrawnRect(), Rect(-100, -10, 50, 20));
    image->fillOrigin = Image::Right;
    EXPECT_EQ(image->DrawnRect(), Rect(50, -10, 50, 20));
    image->SetFillAmount(3);
    EXPECT_EQ(image->fillAmount(), 1);
    image->SetFillAmount(-1);
    EXPECT_EQ(image->fillAmount(), 0);
    // NaN compares false with everything, so a plain minimum and maximum check would let it
    // through; it has to end as 0.
    image->SetFillAmount(std::nanf(""));
    EXPECT_EQ(image->fillAmount(), 0);

    auto sprite = std::make_shared<Sprite>();
    sprite->size = {40, 20};
    image->sprite = sprite;
    // The fill amount is still 0 from the checks above, so the type goes back to Simple before the
    // whole picture is measured. The height of 20 limits the scale to 1, which leaves the sprite
    // at 40 by 20.
    image->type = Image::Type::Simple;
    image->preserveAspect = true;
    EXPECT_EQ(image->DrawnRect(), Rect(-20, -10, 40, 20)) << "2:1 sprite centred in a 10:1 rectangle";
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform().rect().size(), Vector2(40, 20));
    image->material = Material::Grey();
    EXPECT_EQ(image->material->name, "Grey");
}

TEST_F(UiTextTest, GroupImageAndTextFadesAreTweensOfTheirOwn) {
    auto* canvas = MakeCanvas();
    auto* group = canvas->AddComponent<CanvasGroup>();
    auto* image = MakeImage("i", canvas, {}, {10, 10});
    auto* text = MakeRect("t", canvas, {}, {10, 10}).gameObject()->AddComponent<Text>();
    group->alpha = 0;
    // Linear easing makes the halfway values predictable: 0.25 of 0.5 seconds gives the group an
    // alpha of 0.5.
    group->Fade(1, 0.5).SetEase(Ease::Linear);
    image->FadeAlpha(0, 1).SetEase(Ease::Linear);
    text->FadeColor(Color::red(), 0.5);
    Tweens::MoveLocal(image->transform(), {5, 0, 0}, 1);
    engine.RunSeconds(0.25);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3);
    engine.RunSeconds(0.25);
    EXPECT_EQ(group->alpha, 1);
    // Half of the image's one-second fade has run by now. Killing it leaves the alpha where it
    // was, neither restored nor moved on to its end.
    EXPECT_EQ(Tweens::Kill(image), 1) << "the image's fade is keyed by the image, not its node";
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3);
    // Completes the full second the move needs; the text's fade had already run its 0.5 seconds.
    engine.RunSeconds(0.5);
    EXPECT_EQ(image->transform().localPosition.x, 5) << "the move ran on";
    EXPECT_EQ(text->color, Color::red());
}

} // namespace
