// The island's panels on screens of several sizes: every picture of an open panel lies on the screen.
#include "ScriptFile.h"
#include "app/shell/Simulation.h"
#include "core/clock/TimeManager.h"
#include "core/text/GameUtils.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/offers/DataWrapperPiggy.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/dailyreward/DailyRewardPanel.h"
#include "liveops/growth/GrowthPackPanel.h"
#include "liveops/panels/ShopPanel.h"
#include "liveops/piggy/PiggyPanel.h"
#include "liveops/preorder/PreorderUI.h"
#include "objects/sickle/SickleController.h"
#include "platform/mail/MailBoxController.h"
#include "platform/panels/ChooseDataPanel.h"
#include "platform/panels/FeedbackPanel.h"
#include "platform/panels/GiftCodePanel.h"
#include "platform/panels/LanguagePanel.h"
#include "platform/panels/LoginPanel.h"
#include "platform/panels/PanelAvatar.h"
#include "platform/panels/PrivacySetting.h"
#include "platform/panels/RatePanel.h"
#include "platform/panels/SettingPanel.h"
#include "support/TempDataFolder.h"
#include "ui/framework/Notify.h"
#include "ui/hud/UIPlay.h"
#include "ui/panels/LevelupUI.h"
#include "ui/panels/UpgradeBridgeUI.h"
#include "ui/panels/UpgradeHouseUI.h"
#include "ui/panels/buildmenu/BuildingUI.h"
#include "ui/panels/inventory/EleInventoryUI.h"
#include "ui/panels/inventory/InventoryUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A phone, a small phone, a tall phone and a landscape window.
const std::vector<std::pair<int, int>> kScreens = {{540, 960}, {450, 800}, {1080, 2400}, {1000, 700}};

// Five seconds of a new game on a screen of that size.
game::SimulationOptions RunOn(int width, int height) {
    game::SimulationOptions options;
    options.seconds = 5;
    // One fixed start time for every run, so that what a panel shows does not depend on the day
    // the test is run.
    options.utcStart = 1767225600;
    options.screenWidth = width;
    options.screenHeight = height;
    return options;
}

// The pictures of `root` and the active objects below it that stick out of the screen, by path.
void Outside(engine::GameObject* root, const std::string& path, std::vector<std::string>& out) {
    // An inactive object hides everything below it, so the walk stops here. An inactive root
    // therefore reports nothing, and a caller has to check by itself that the panel is showing.
    if (!root->activeSelf()) return;
    const std::string here = path + "/" + root->name();
    // Objects without a picture are not measured, since a mere container may reach past the screen
    // unseen; their children are still visited below.
    if (root->GetComponent<engine::Image>() != nullptr && root->GetComponent<engine::RectTransform>()) {
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        // On a screen 540 wide a corner at x = 540.4 passes and one at 540.6 is reported.
        constexpr float kSlack = 0.5f; // rounding of the scale
        for (const engine::Vector3& corner : engine::RectTransform::Of(root).GetWorldCorners()) {
            if (corner.x < -kSlack || corner.y < -kSlack || corner.x > w + kSlack || corner.y > h + kSlack) {
                std::ostringstream where;
                where << here << " corner (" << corner.x << ", " << corner.y << ")";
                out.push_back(where.str());
                // One corner is enough to name the picture, so each picture is listed at most
                // once.
                break;
            }
        }
    }
    for (const auto& child : root->children())
        Outside(child.get(), here, out);
}

// Whether a text shows whole in its rectangle; what does not (cut off, a word broken) goes to `out`.
void UnfitText(const engine::Text& text, std::vector<std::string>& out) {
    const engine::Text::Layout layout = text.CurrentLayout();
    const engine::Rect box = text.rectTransform().rect();
    std::string shown;
    for (const engine::Text::Line& line : layout.lines) {
        // Runs are joined by single spaces to make up for the ones lost where a line wraps:
        // "Storage" and "full" on two lines give 7 + 1 + 4 = 12 characters, as many as "Storage
        // full". An empty run adds no space.
        for (const auto& run : line.runs)
            shown += (shown.empty() || run.text.empty() ? "" : " ") + run.text;
        if (line.width > box.width + 0.5f) out.push_back(text.displayedText() + " (too wide)");
    }
    if (layout.brokenWord) out.push_back(text.displayedText() + " (a word broken)");
    if (layout.height > box.height + 0.5f) out.push_back(text.displayedText() + " (too tall)");
    // Only the lengths are compared: fewer characters laid out than the text holds means that some
    // of it was dropped.
    if (shown.size() < text.displayedText().size()) out.push_back(text.displayedText() + " (cut off)");
}

// The captions below `root` whose text does not show whole in its rectangle.
void Unfit(engine::GameObject* root, std::vector<std::string>& out) {
    // Unlike Outside, this also looks at the parents of the root, so a caption under a hidden
    // panel is never judged.
    if (!root->activeInHierarchy()) return;
    if (auto* text = root->GetComponent<engine::Text>(); text && root->name() == "Caption")
        UnfitText(*text, out);
    for (const auto& child : root->children())
        Unfit(child.get(), out);
}

// The fixture keeps no state of its own; each test builds its own Simulation, and a new one for
// each screen or script it goes through.
class PanelsOnScreen : public testsupport::NeedsShippedContent, public ::testing::Test {};

} // namespace

// Opens a popup with its own Show and answers its frame.
template <class P> std::function<engine::GameObject*()> ShownFrame() {
    // The instance is looked up when the returned function is called, not when it is made: the
    // table of panels is filled before any simulation exists.
    return [] {
        P* p = P::Instance();
        p->Show();
        return p->popup.Get();
    };
}

TEST_F(PanelsOnScreen, TheHudThePopupsAndTheUpgradePanelsLieWhollyOnEveryScreen) {
    struct Panel {
        const char* name;
        std::function<engine::GameObject*()> open; // the panel's frame, shown
    };
    // The same table serves all the screens. Each entry asks for its instance again when called,
    // since every screen has its own simulation and so its own panels.
    const std::vector<Panel> panels = {
        {"UIPlay",
         [] {
             // Its top bar with the counters, the settings and the free-energy button.
             auto* hud = game::UIPlay::Instance();
             // Shown by hand, because Outside skips inactive objects and would leave this button
             // unmeasured.
             hud->btnAds.Get()->SetActive(true);
             return hud->panelTop.Get()->gameObject();
         }},
        {"LevelupUI",
         [] {
             auto* p = game::LevelupUI::Instance();
             p->Init(3);
             return p->popup.Get();
         }},
        {"DailyRewardPanel",
         [] {
             auto* p = game::DailyRewardPanel::Instance();
             p->Show();
             return p->popup.Get();
         }},
        {"PreorderUI",
         [] {
             auto* p = game::PreorderUI::Instance();
             p->Init();
             return p->popup.Get();
         }},
        {"ShopPanel",
         [] {
             auto* p = game::ShopPanel::Instance();
             p->Show();
             return p->popup.Get();
         }},
        {"SettingPanel",
         [] {
             auto* p = game::SettingPanel::Instance();
             p->Show();
             return p->popup.Get();
         }},
        {"InventoryUI",
         [] {
             auto* p = game::InventoryUI::Instance();
             p->Show();
             return p->popup.Get();
         }},
        {"UpgradeHouseUI",
         [] {
             auto* p = game::UpgradeHouseUI::Instance();
             p->Init("b_03", false);
             return p->popup.Get();
         }},
        {"UpgradeBridgeUI",
         [] {
             auto* p = game::UpgradeBridgeUI::Instance();
             p->Init("br_1_1", false);
             return p->popup.Get();
         }},
        {"MailBoxPanel",
         []() -> engine::GameObject* {
             // Opened from the HUD's button, with a list of five (more than the view shows) and a reward
             // selected, so the rows and every part of the detail are laid out.
             auto* button = engine::Engine::Current().FindObjectOfType<game::MailBoxController>();
             // A null frame is how an entry reports that its panel could not be opened; the loop
             // below counts it as a failure and goes on to the next panel.
             if (button == nullptr) return nullptr;
             button->ShowMailBox();
             if (button->OpenPanels().empty()) return nullptr;
             game::MailBoxPanel* p = button->OpenPanels().back();
             std::vector<Vorn::MailBoxItem> mails(5);
             for (std::size_t i = 0; i < mails.size(); ++i) {
                 mails[i].id = "m" + std::to_string(i);
                 mails[i].title = "A message with a longer title " + std::to_string(i);
                 mails[i].type = Vorn::MailContentType::Reward;
                 mails[i].reward = "ss_001:10";
             }
             p->RenderMail(mails);
             // The click comes after RenderMail, which is given the five mails: front() needs a
             // row to exist, and that row's data is what the detail shows.
             p->MailBoxItemClick(p->mailItems.front().Get()->Data());
             return p->popup.Get();
         }},
        {"PiggyPanel",
         [] {
             // Full, with its life countdown and the buy button.
             game::DataWrapperPiggy::SetHasShowTut(true);
             // The time stamp is set before Show, and the target is passed as the first argument,
             // so the panel opens in its full state.
             game::DataWrapperPiggy::SetPiggyFullTimeStamp(game::TimeManager::UnixTimeNow());
             auto* p = game::PiggyPanel::Instance();
             p->Show(game::DataWrapperPiggy::GetPiggyTarget(), 300, {}, 3600);
             return p->popup.Get();
         }},
        {"GrowthPackPanel",
         [] {
             auto* p = game::GrowthPackPanel::Instance();
             p->Show("ConfigGrowthPack_1", "growth_pack_1", 0);
             return p->popup.Get();
         }},
        {"LoginPanel",
         [] {
             auto* p = game::LoginPanel::Instance();
             p->Show();
             return p->popup.Get();
         }},
        {"ChooseDataPanel",
         [] {
             auto* p = game::ChooseDataPanel::Instance();
             // Apart from its level this record keeps its default values; it only has to give the
             // panel something to lay out.
             auto cloud = std::make_shared<game::GameData>();
             cloud->level = 88;
             p->Show(cloud);
             return p->popup.Get();
         }},
        {"PanelAvatar",
         [] {
             auto* p = game::PanelAvatar::Instance();
             p->Show();
             return p->popup.Get();
         }},
        {"FeedbackPanel", ShownFrame<game::FeedbackPanel>()},
        {"RatePanel", ShownFrame<game::RatePanel>()},
        {"LanguagePanel", ShownFrame<game::LanguagePanel>()},
        {"PrivacySetting",
         [] {
             // With its delete-account popup open over it.
             auto* p = game::PrivacySetting::Instance();
             p->Show();
             p->OnClickDelete();
             return p->popup.Get();
         }},
        {"GiftCodePanel", ShownFrame<game::GiftCodePanel>()},
    };
    for (const auto& screen : kScreens) {
        const int width = screen.first;
        const int height = screen.second;
        game::SimulationOptions options = RunOn(width, height);
        // The drive is called within Run, so the screen's size and the table it captures by
        // reference are still alive.
        options.drive = [&](engine::Engine& engine, std::string&) {
            for (const Panel& panel : panels) {
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + panel.name);
                engine::GameObject* frame = panel.open();
                // EXPECT and a continue take the place of ASSERT here: ASSERT returns without a
                // value, which a function returning bool does not allow.
                EXPECT_NE(frame, nullptr);
                if (frame == nullptr) continue;
                engine.RunSeconds(1); // the opening tween ends
                // Without this check a panel that never opened would pass, since Outside finds
                // nothing in an inactive frame.
                EXPECT_TRUE(frame->activeInHierarchy());
                std::vector<std::string> outside;
                Outside(frame, "", outside);
                EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
                // A popup closes; the HUD stays for the popups after it.
                if (std::string(panel.name) != "UIPlay") frame->parent()->SetActive(false);
                // One frame passes between hiding a panel and opening the next.
                engine.RunFrames(1);
            }
            return true;
        };
        game::Simulation simulation(options);
        // A run that fails ends the whole test, so the screens after it are not tried; a panel
        // that sticks out only marks a failure and the rest are still measured.
        ASSERT_TRUE(simulation.Run()) << simulation.error();
    }
}

TEST_F(PanelsOnScreen, TheCaptionsOfTheBuildMenuAndTheStorageFitTheirButtons) {
    game::SimulationOptions options;
    options.seconds = 5;
    options.utcStart = 1767225600;
    std::vector<std::string> unfit;
    // Set only once both panels have been examined. The early return below would otherwise leave
    // the list empty and let the test pass without having looked at a caption.
    bool opened = false;
    options.drive = [&](engine::Engine& engine, std::string&) {
        auto* menu = game::BuildingUI::Instance();
        auto* storage = game::InventoryUI::Instance();
        if (menu == nullptr || storage == nullptr) return true;
        menu->Show(game::BuildingUI::TAB_BUILDING);
        // The captions are measured after a second of frames, when the menu has opened and been
        // laid out.
        engine.RunSeconds(1);
        Unfit(menu->gameObject(), unfit);
        // The menu is hidden before the storage opens, so the two are never up together.
        menu->gameObject()->SetActive(false);
        storage->Show();
        engine.RunSeconds(1);
        Unfit(storage->gameObject(), unfit);
        opened = true;
        return true;
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(unfit.empty()) << ::testing::PrintToString(unfit);
}

TEST_F(PanelsOnScreen, EveryStorageCellShowsItsItemsPictureBesideItsCount) {
    game::SimulationOptions options;
    options.seconds = 5;
    options.utcStart = 1767225600;
    // Counts the cells really examined, so that an empty storage cannot pass as one without blank
    // cells.
    int cells = 0;
    std::vector<std::string> blank;
    options.drive = [&](engine::Engine& engine, std::string&) {
        auto* storage = game::InventoryUI::Instance();
        if (storage == nullptr) return true;
        for (int tab = 0; tab < 3; ++tab) {
            // The storage is shown before its tab is chosen, each time round, and the second of
            // frames below lets the tab's cells settle before they are read.
            storage->Show();
            storage->Tab(tab);
            engine.RunSeconds(1);
            for (game::EleInventoryUI* cell :
                 storage->gameObject()->GetComponentsInChildren<game::EleInventoryUI>()) {
                // The search can also return cells that are switched off; they show nothing to the
                // player and are neither counted nor judged.
                if (!cell->gameObject()->activeInHierarchy()) continue;
                ++cells;
                const engine::Image* icon = cell->icon.Get();
                const engine::Text* count = cell->text.Get();
                // A cell is blank if any part is missing: the icon, its sprite, the count or its
                // text. An icon at an opacity of 0.5 or less counts as missing too. The null tests
                // come before the reads that depend on them, and a cell is listed once however
                // many parts fail.
                if (icon == nullptr || !icon->sprite || !(icon->color.a > 0.5f) || count == nullptr ||
                    count->text.get().empty())
                    blank.push_back(cell->Id);
            }
        }
        return true;
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_GT(cells, 0);
    EXPECT_TRUE(blank.empty()) << ::testing::PrintToString(blank);
}

TEST_F(PanelsOnScreen, TheSicklesButtonAndTheSickleItLendsAreDrawn) {
    game::SimulationOptions options;
    options.seconds = 5;
    options.utcStart = 1767225600;
    std::vector<std::string> undrawn;
    bool seen = false;
    options.drive = [&](engine::Engine& engine, std::string&) {
        // A missing object, an object without an Image, an Image without a sprite and a sprite
        // that names no texture all end up in the list, so callers may pass a null object.
        auto drawn = [&](engine::GameObject* go, const char* what) {
            const auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
            if (image == nullptr || !image->sprite || image->sprite->texture.empty()) undrawn.push_back(what);
        };
        for (game::SickleController* sickle : engine.FindObjectsOfType<game::SickleController>()) {
            // Without a sickle on the island the loop body never runs and the list stays empty;
            // this flag makes that case fail.
            seen = true;
            drawn(sickle->gameObject(), "the HUD's sickle button");
            // The icon is made from the sickle's template by name, under the sickle's own object.
            // If nothing comes back, drawn reports it.
            drawn(engine.Instantiate(sickle->sickleTemplate.name, sickle->gameObject()), "the sickle icon");
        }
        return true;
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(undrawn.empty()) << ::testing::PrintToString(undrawn);
}

TEST_F(PanelsOnScreen, AToastStandsClearOfTheHudsCounters) {
    for (const auto& screen : kScreens) {
        const int width = screen.first;
        const int height = screen.second;
        game::SimulationOptions options = RunOn(width, height);
        std::vector<std::string> covered;
        bool shown = false;
        options.drive = [&](engine::Engine& engine, std::string&) {
            game::Notify::Post("Your storage is full");
            // Long enough for the toast to reach its place, short enough that it is still up when
            // its rectangle is read.
            engine.RunSeconds(1);
            auto* toast = game::Notify::ExistingInstance();
            auto* hud = game::UIPlay::Instance();
            // Returning here leaves shown false, and the check after the run then fails for this
            // screen; an unseen toast does not count as one that stands clear.
            if (toast == nullptr || hud == nullptr || !toast->gameObject()->activeInHierarchy()) return true;
            shown = true;
            const engine::Rect box = engine::RectTransform::Of(toast->gameObject()).WorldRect();
            for (engine::GameObject* counter :
                 {hud->expIcon.Get(), hud->energyIcon.Get(), hud->gemIcon.Get()}) {
                const engine::Rect icon = engine::RectTransform::Of(counter).WorldRect();
                // Two rectangles are apart if one ends before the other begins on either axis.
                // Touching edges are allowed: a toast that ends at x = 440 is clear of an icon
                // that starts at 440.
                const bool apart = box.xMax() <= icon.x || icon.xMax() <= box.x || box.yMax() <= icon.y ||
                                   icon.yMax() <= box.y;
                if (!apart) covered.push_back(counter->name());
            }
            return true;
        };
        game::Simulation simulation(options);
        ASSERT_TRUE(simulation.Run()) << simulation.error();
        EXPECT_TRUE(shown) << width << "x" << height;
        EXPECT_TRUE(covered.empty()) << width << "x" << height << ": " << ::testing::PrintToString(covered);
    }
}

TEST_F(PanelsOnScreen, TheSaveNoticesShowWholeOnEveryScreenAndShrinkBackForAShortToast) {
    // A save that keeps failing, a save file that could not be read, a save replaced by a new game; then a
    // one-line toast, which takes the template's height again.
    const std::vector<std::string> keys = {"Progress not saved", "Save held", "Save unreadable", ""};
    for (const auto& screen : kScreens) {
        const int width = screen.first;
        const int height = screen.second;
        game::SimulationOptions options = RunOn(width, height);
        std::vector<std::string> unfit;
        std::vector<std::string> texts;
        // Stays 0 if the short toast is never seen, which fails the comparison with 64.
        float oneLine = 0;
        options.drive = [&](engine::Engine& engine, std::string&) {
            for (const std::string& key : keys) {
                const std::string text =
                    key.empty() ? "Storage full" : game::GameUtils::GetTranslateText(key);
                game::Notify::Post(text);
                engine.RunSeconds(1);
                auto* toast = game::Notify::ExistingInstance();
                const engine::Text* label = toast ? toast->conten.Get() : nullptr;
                // A notice that does not appear is skipped here and noticed after the run, when
                // there are fewer texts than keys.
                if (label == nullptr || !toast->gameObject()->activeInHierarchy()) continue;
                texts.push_back(label->text);
                UnfitText(*label, unfit);
                // What sticks out of the screen goes into the same list as what does not fit the
                // label, so one check covers both.
                Outside(toast->gameObject(), "", unfit);
                // The height is taken from rect() and not from WorldRect(), because the same 64 is
                // expected on all four screens.
                if (key.empty()) oneLine = engine::RectTransform::Of(toast->gameObject()).rect().height;
            }
            return true;
        };
        game::Simulation simulation(options);
        ASSERT_TRUE(simulation.Run()) << simulation.error();
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // This has to hold before the loops below, which use the same index for texts and keys.
        ASSERT_EQ(texts.size(), keys.size());
        // With four keys i runs from 0 to 2, leaving out the empty key, whose text is not a
        // translation. The inner loop compares each notice with those before it: 1 with 0, then 2
        // with 0 and 1.
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            // A text equal to its key would mean that the lookup found no translation.
            EXPECT_NE(texts[i], keys[i]) << "translated";
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(texts[i], texts[j]) << "each notice says its own";
        }
        EXPECT_TRUE(unfit.empty()) << ::testing::PrintToString(unfit);
        EXPECT_EQ(oneLine, 64) << "the template's height";
    }
}

TEST_F(PanelsOnScreen, ASaveThatCouldNotBeReadIsToldOnTheIslandEvenWhenTheSplashSavedFirst) {
    // The first save of the new game comes with the saver's interval, on the island; or during the splash,
    // when the app goes to the background there, before any popup layer is up to show it.
    for (const char* script : {"", "wait 0.6\npause\nresume\n"}) {
        SCOPED_TRACE(*script ? "paused in the splash" : "no pause");
        // A new folder for each pass, so the second one does not start from a save the first has
        // written.
        testsupport::TempDataFolder folder;
        // The folder has to be made first, since opening a file for writing does not create its
        // directories.
        std::filesystem::create_directories(folder.path() / "game");
        // The stream is a temporary and closes at the end of this statement, so the bad file is
        // complete before the game looks for it.
        std::ofstream(folder.path() / "game" / "data.dat") << "not a save";
        // The script file and the folder are declared outside the options and outlive the run,
        // which knows them only by their paths.
        testsupport::ScriptFile file(script);
        game::SimulationOptions options = RunOn(540, 960);
        options.dataDir = (folder.path() / "game").string();
        options.scriptFile = file.path.string();
        // Replaces the five seconds from RunOn; the drive steps through the time itself, to watch
        // for toasts from early on.
        options.seconds = 0;
        std::vector<std::string> shown;
        options.drive = [&](engine::Engine& engine, std::string&) {
            // 60 * 15 = 900 frames, which is fifteen seconds at 60 frames a second, taken one by
            // one so that a brief toast is not missed.
            for (int frame = 0; frame < 60 * 15; ++frame) {
                engine.RunFrames(1);
                auto* toast = game::Notify::ExistingInstance();
                const engine::Text* label = toast ? toast->conten.Get() : nullptr;
                if (label == nullptr || !toast->gameObject()->activeInHierarchy()) continue;
                // A toast stays up for many frames but is noted once. Only a change of text adds
                // an entry: frames showing A, A, B, A give A, B, A.
                if (shown.empty() || shown.back() != label->text.get()) shown.push_back(label->text);
            }
            return true;
        };
        game::Simulation simulation(options);
        ASSERT_TRUE(simulation.Run()) << simulation.error();
        // The whole list is compared, so the test fails if the notice never appears and also if
        // any other toast is seen during the run.
        EXPECT_EQ(shown, std::vector<std::string>{game::GameUtils::GetTranslateText("Save unreadable")});
    }
}

TEST_F(PanelsOnScreen, TheHudsButtonsStandApartWhenAllShow) {
    for (const auto& screen : kScreens) {
        game::SimulationOptions options = RunOn(screen.first, screen.second);
        std::vector<std::string> overlapping;
        std::size_t buttons = 0;
        bool saleIcon = false;
        bool hasAvatar = false;
        // The engine is not stepped between showing the buttons and measuring them, so no update
        // can hide one again in the meantime.
        options.drive = [&](engine::Engine&, std::string&) {
            auto* hud = game::UIPlay::Instance();
            // Leaves the count at 0, which the check for at least five buttons after the run turns
            // into a failure.
            if (hud == nullptr) return true;
            // Every button of the top bar at once (each shows only at its own level or offer), with the
            // ranking events' column.
            std::vector<engine::GameObject*> shown;
            for (const auto& child : hud->panelTop.Get()->gameObject()->children()) {
                // The piggy bank's and the growth fund's icons stand under their controllers' holders.
                if (child->name() == "PiggyBank" || child->name() == "GrowthFund") {
                    // The icons are taken in place of their holder. The continue below keeps the
                    // holder itself out of the list, where it could overlap the icons it contains.
                    for (const auto& icon : child->children()) {
                        icon->SetActive(true);
                        shown.push_back(icon.get());
                    }
                    continue;
                }
                // Other children of the bar, such as plain pictures, may lie under a button and
                // are left out. The ranking column is let in by name because it need not be a
                // button itself.
                if (child->GetComponent<engine::Button>() == nullptr && child->name() != "LeaderboardIcons")
                    continue;
                child->SetActive(true);
                shown.push_back(child.get());
                saleIcon = saleIcon || child->name() == "BtnSale";
            }
            // The login reward's button stands in its controller's node, which spreads over the bar.
            if (engine::GameObject* holder =
                    hud->panelTop.Get()->gameObject()->FindChild("DailyRewardController"))
                if (engine::GameObject* reward = holder->FindChild("BtnDailyReward")) {
                    reward->SetActive(true);
                    shown.push_back(reward);
                }
            buttons = shown.size();
            hasAvatar = std::any_of(shown.begin(), shown.end(),
                                    [](engine::GameObject* b) { return b->name() == "BtnAvatar"; });
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const engine::Rect a = engine::RectTransform::Of(shown[i]).WorldRect();
                // Starting at i + 1 compares each pair once and no button with itself: five
                // buttons make ten pairs.
                for (std::size_t j = i + 1; j < shown.size(); ++j) {
                    const engine::Rect b = engine::RectTransform::Of(shown[j]).WorldRect();
                    // As with the toast, sharing an edge is not an overlap.
                    const bool apart =
                        a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
                    if (!apart) overlapping.push_back(shown[i]->name() + " / " + shown[j]->name());
                }
            }
            return true;
        };
        game::Simulation simulation(options);
        ASSERT_TRUE(simulation.Run()) << simulation.error();
        // These three checks guard the last one: a bar with few or no buttons would have no
        // overlaps to report.
        EXPECT_GE(buttons, 5u) << screen.first << "x" << screen.second;
        EXPECT_TRUE(saleIcon) << "the sale icon is among them";
        EXPECT_TRUE(hasAvatar) << "the avatar icon stands in the top bar";
        EXPECT_TRUE(overlapping.empty())
            << screen.first << "x" << screen.second << ": " << ::testing::PrintToString(overlapping);
    }
}
