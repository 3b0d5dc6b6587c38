// The island's interface builds the same object trees from one change to the next: every template of the
// popup layer, the HUD with its layers and the cheat panel, and the story's canvases, written out object by
// object (names, rectangles, colours, texts, pictures, components) and held against the checked-in layout.
// A change that means to move the interface writes the layout again with ISLAND_WRITE_LAYOUT=1 and shows the
// difference in its review.
#include "content/Content.h"
#include "content/ui/InterfaceTemplates.h"
#include "content/ui/island/StoryInterface.h"
#include "data/ShippedContentFixture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/world2d/Sprite.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The templates of the popup layer and of the panels' rows and cards.
const std::vector<std::string> kTemplates = {
    "ItemProp", "EleInventoryUI", "Notify", "InventoryUI", "CraftingUI", "ResourceMissingSingle",
    "ResourceMissingMultiple", "UpgradeBridgeUI", "MoveObjectUI", "UpgradeHouseUI", "RemoveAdPanel",
    "MapPopup", "MapCompletePanel", "QuestElement", "ShopPanel", "SaleCollectionPanel", "SettingPanel",
    "LoginPanel", "UnlockItemElement", "LevelupUI", "PassiveTutBuild",
    // Mineral variants, kitchen, side quests, cave quests, daily quests, salvage, build menu, orders.
    "OpenChestPanel", "SickleIcon", "CookingUI", "EatingUI", "SideQuestPanel", "SideQuestElement",
    "SideQuestRewardButton", "SideQuestTutorial", "SideQuestRewardPanel", "SideQuestGiftNormal",
    "SideQuestGiftPremium", "CaveQuestPanel", "CaveQuestElement", "DailyQuestPanel", "DailyQuestElement",
    "SalvageUI", "BuildingUI", "BuildMenuHouseCard", "BuildMenuAnimalCard", "BuildMenuDecorationCard",
    "BuildMenuStorageCard", "TradeBoatUI", "TradeBoatWaitUI", "PopupGiftElement", "MailBoxPanel", "MailRow",
    "MailBoxRewardContent",
    // The settings' popups.
    "FeedbackPanel", "RatePanel", "GoodRatePanel", "LanguagePanel", "PrivacySetting", "GiftCodePanel"};

// Nine significant digits are enough to tell any two floats apart, so the smallest change of a
// stored value shows up in the layout. The price is texts like 0.100000001 for 0.1f, while whole
// numbers stay short: 1 is written as "1".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string Pair(engine::Vector2 v) {
    return "(" + Number(v.x) + " " + Number(v.y) + ")";
}

// The channels are written as the floats they are, not rounded to bytes, so two colours that look
// alike on screen can still differ in the layout.
std::string Colour(engine::Color c) {
    return "rgba(" + Number(c.r) + " " + Number(c.g) + " " + Number(c.b) + " " + Number(c.a) + ")";
}

// typeid looks through the base reference at the object's real type, so the layout names the
// derived component with its namespace. If demangling fails, the mangled name is written instead:
// harder to read, but still a fixed text to compare.
std::string Kind(const engine::Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it has to be released with std::free and not
    // delete. The returned string copies the characters before the buffer goes.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

// Writes one component as one entry that begins with "+ ". The checks below are not exclusive:
// each matching type adds its own part, so a component that is both a Selectable and a Button gets
// the state and target first and then the listener count. Changing a word or the order of the
// parts changes the stored text, and the layout must be written again.
void Write(const engine::Component& component, const std::string& indent, std::ostringstream& out) {
    out << indent << "+ " << Kind(component);
    if (const auto* graphic = dynamic_cast<const engine::Graphic*>(&component))
        out << " colour " << Colour(graphic->color) << (graphic->raycastTarget ? " raycast" : "");
    if (const auto* image = dynamic_cast<const engine::Image*>(&component)) {
        const engine::SpritePtr& sprite = image->sprite;
        // A missing sprite is written as "-", and a sprite without a texture keeps its address
        // with "(placeholder)" behind it, so losing a picture and losing only its texture read
        // differently. Enums here and below are written as numbers, so renumbering an enum changes
        // the layout too.
        out << " sprite "
            << (sprite ? sprite->address + (sprite->texture.empty() ? " (placeholder)" : "") : "-")
            << " type " << static_cast<int>(image->type) << " fill " << Number(image->fillAmount())
            << (image->preserveAspect ? " aspect" : "");
    }
    if (const auto* text = dynamic_cast<const engine::Text*>(&component)) {
        // The text goes out as it is, without escaping. A text with a line break therefore spreads
        // over several lines of the layout, which matters when a reported line number is looked
        // up.
        out << " text \"" << text->text.get() << "\" font \"" << text->font.get() << "\" size "
            << text->fontSize.get() << " style " << static_cast<int>(text->fontStyle.get()) << " align "
            << static_cast<int>(text->alignment) << " wrap "
            << static_cast<int>(text->horizontalOverflow.get()) << "/"
            << static_cast<int>(text->verticalOverflow.get()) << " spacing "
            << Number(text->lineSpacing.get()) << (text->supportRichText.get() ? " rich" : "");
        // The size limits are written only while best fit is on, so changing them on a text that
        // does not use it leaves the layout as it was.
        if (text->resizeTextForBestFit.get())
            out << " bestfit " << text->resizeTextMinSize.get() << ".." << text->resizeTextMaxSize.get();
    }
    if (const auto* selectable = dynamic_cast<const engine::Selectable*>(&component)) {
        // The target is written by its object's name, as an address would differ from run to run.
        // Moving the target to another object of the same name is thus not noticed.
        const engine::Graphic* target = selectable->targetGraphic.Get();
        out << (selectable->interactable() ? " interactable" : " locked") << " transition "
            << static_cast<int>(selectable->transition) << " target "
            << (target ? target->gameObject()->name() : "-");
    }
    // Only the number of listeners is held, not what they do: a lost or doubled listener shows, a
    // listener exchanged for another does not.
    if (const auto* button = dynamic_cast<const engine::Button*>(&component))
        out << " listeners " << button->onClick.listenerCount();
    if (const auto* slider = dynamic_cast<const engine::Slider*>(&component)) {
        const engine::RectTransform* fill = slider->fillRect.Get();
        out << " fill " << (fill ? fill->gameObject()->name() : "-") << " range "
            << Number(slider->minValue()) << ".." << Number(slider->maxValue()) << " value "
            << Number(slider->value());
    }
    if (const auto* scaler = dynamic_cast<const engine::CanvasScaler*>(&component))
        out << " scale mode " << static_cast<int>(scaler->uiScaleMode) << " factor "
            << Number(scaler->scaleFactor) << " reference " << Pair(scaler->referenceResolution) << " match "
            << static_cast<int>(scaler->screenMatchMode) << " " << Number(scaler->matchWidthOrHeight)
            << (scaler->keepReferenceWhole ? " whole" : "");
    if (const auto* canvas = dynamic_cast<const engine::Canvas*>(&component))
        out << " order " << canvas->sortingOrder << " mode " << static_cast<int>(canvas->renderMode.get());
    out << "\n";
}

// Writes an object, then its components, then its children, depth first. Components and children
// both stand two spaces deeper than their object; the "+ " tells them apart. Siblings keep their
// order, so reordering them counts as a change. An active state, the tag "Untagged", layer 0 and a
// scale of 1 are left out, which keeps ordinary objects short.
void Write(const engine::GameObject& go, const std::string& indent, std::ostringstream& out) {
    out << indent << go.name() << (go.activeSelf() ? "" : " [inactive]");
    if (go.tag() != "Untagged") out << " tag " << go.tag();
    if (go.layer() != 0) out << " layer " << go.layer();
    // The rectangle belongs to the object's own line, which is why the loop over the components
    // below passes over the RectTransform.
    if (const auto* rect = go.GetComponent<engine::RectTransform>())
        out << " anchors " << Pair(rect->anchorMin()) << Pair(rect->anchorMax()) << " pivot "
            << Pair(rect->pivot()) << " size " << Pair(rect->sizeDelta()) << " at "
            << Pair(rect->anchoredPosition());
    const engine::Vector3 scale = go.transform().localScale;
    // The comparison is exact on purpose of the output: a scale of 0.999 on one axis is enough to
    // write all three.
    if (scale.x != 1 || scale.y != 1 || scale.z != 1)
        out << " scale (" << Number(scale.x) << " " << Number(scale.y) << " " << Number(scale.z) << ")";
    out << "\n";
    for (const auto& component : go.components())
        if (dynamic_cast<const engine::RectTransform*>(component.get()) == nullptr)
            Write(*component, indent + "  ", out);
    for (const auto& child : go.children())
        Write(*child, indent + "  ", out);
}

// Writing and comparing both take the path from here, so a written layout is the one the next run
// reads.
std::filesystem::path LayoutFile() {
    return std::filesystem::path(ISLAND_TESTS_DIR) / "content" / "layout" / "InterfaceLayout.txt";
}

// Adds nothing of its own: the engine and the frame stepping used below come from the bases.
class InterfaceLayoutTest : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {};

TEST_F(InterfaceLayoutTest, BuildsTheCheckedInLayout) {
    game::RegisterContent();
    // Declared before the scene is registered because the builder fills it through a reference.
    std::ostringstream out;
    // The builder runs as part of loading the scene, not here. An ASSERT inside it leaves only the
    // builder, and the test body goes on; the search for "== island interface" after the load is
    // what then ends the test, since that heading is written after all templates passed.
    engine.RegisterScene("InterfaceLayout", [&] {
        // Written as built, before any component wakes and fills in the player's state.
        for (const std::string& name : kTemplates) {
            ASSERT_TRUE(engine.HasTemplate(name)) << name;
            // The holder is switched off before the template is put under it. In the other order
            // the copy would start out active, and its components could wake and change what is
            // written.
            auto* holder = engine::GameObject::Create("Holder");
            holder->SetActive(false);
            ASSERT_NE(engine.Instantiate(name, holder), nullptr) << name;
            out << "== template " << name << "\n";
            // The holder is fresh for each template, so its first child is the copy just made.
            // Writing starts there, and the holder itself does not appear in the layout.
            Write(*holder->children().front(), "", out);
        }
        // Remembers the roots that exist by now, the holders of the templates among them. Only
        // roots that are not in this set are written below, so the templates do not turn up a
        // second time under the interface.
        const std::set<const engine::GameObject*> before = [&] {
            std::set<const engine::GameObject*> roots;
            for (const auto& root : engine.activeScene()->roots())
                roots.insert(root.get());
            return roots;
        }();
        game::BuildIslandInterface();
        // "Progression" is created after the roots were remembered, so it counts as new and is
        // written with the interface if it is still a root.
        game::BuildIslandStory(1, engine::GameObject::Create("Progression"));
        out << "== island interface\n";
        for (const auto& root : engine.activeScene()->roots())
            if (before.count(root.get()) == 0) Write(*root, "", out);
    });
    engine.LoadScene("InterfaceLayout");
    Frames(1);
    const std::string built = out.str();
    // Stops a run whose builder gave up halfway, before its partial text could be stored as the
    // new layout.
    ASSERT_NE(built.find("== island interface"), std::string::npos);

    // Only the presence of the variable counts: ISLAND_WRITE_LAYOUT=0 writes the layout as well.
    // The test then goes on, reads the file back and compares it like any other run.
    if (std::getenv("ISLAND_WRITE_LAYOUT") != nullptr) {
        std::filesystem::create_directories(LayoutFile().parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on file before it
        // is opened for reading below. Binary mode on both sides keeps line ends untouched.
        std::ofstream(LayoutFile(), std::ios::binary) << built;
    }
    std::ifstream file(LayoutFile(), std::ios::binary);
    ASSERT_TRUE(file) << LayoutFile() << " is missing: write it with ISLAND_WRITE_LAYOUT=1";
    std::stringstream stored;
    stored << file.rdbuf();
    const std::string expected = stored.str();
    // The whole text is compared first; the walk through the lines below serves only to give a
    // readable message.
    if (built == expected) return;
    // The first line that differs, with the part it belongs to.
    std::istringstream a(built), b(expected);
    std::string lineA, lineB, part;
    for (int line = 1;; ++line) {
        // Both texts are read on each pass, even when one has ended, so the line numbers stay in
        // step.
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) break;
        // The heading is taken from the stored layout and before the lines are compared, so a
        // difference in a heading is reported under that same heading.
        if (moreB && lineB.rfind("== ", 0) == 0) part = lineB;
        // A text that has ended can leave an empty line behind, which would equal a blank line on
        // the other side. Comparing the two flags as well keeps the shorter text from passing as
        // equal there.
        if (lineA != lineB || moreA != moreB) {
            ADD_FAILURE() << "line " << line << " (" << part << ")\n built: " << (moreA ? lineA : "(end)")
                          << "\n layout: " << (moreB ? lineB : "(end)");
            // One missing object shifts all lines after it, so reporting more than the first
            // difference would only add noise.
            break;
        }
    }
}

} // namespace
