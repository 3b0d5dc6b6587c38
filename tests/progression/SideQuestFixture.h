// A booted game with island 3's side-quest pass for the pass tests: the accessor tests' managers with a
// small pass sheet, the pass started when the test says, and an island-like scene holding the popup layer,
// the panels' controller and the pass icon. The panel, its rows, its milestone buttons and the reward
// summary are made from small test templates under the addresses the icon asks for.
#pragma once

#include "core/clock/TimeManager.h"
#include "data/AccessorFixture.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/SideQuestState.h"
#include "data/save/PlayerPrefController.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "liveops/purchases/CustomPack.h"
#include "progression/rewards/PopupGiftElement.h"
#include "progression/sidequests/SideQuestController.h"
#include "progression/sidequests/SideQuestElement.h"
#include "progression/sidequests/SideQuestIcon.h"
#include "progression/sidequests/SideQuestPanel.h"
#include "progression/sidequests/SideQuestRewardButton.h"
#include "progression/sidequests/SideQuestRewardPanel.h"
#include "ui/framework/UIHolder.h"

#include <string>
#include <utility>

namespace testsupport {

// Gives the pass tests a scripted scene in which the icon builds its own panel from plain test
// nodes. A test calls BootWithPass first, may then edit the saved pass through Pass or Progress,
// and calls LoadIsland last, because the template builders have to be registered before the
// scene's icon asks for them. The builders fill in component references by hand and tie parents to
// children through template names. After that, the helpers reach everything on screen through the
// icon, its panel and the panel's lists, while Pass reaches the saved state behind it.
constexpr int kPassIsland = 3;
// The pass sheet spells out this same name as its premiumPackName, so the two have to change
// together.
constexpr const char* kPremiumPack = "side_quest_3_premium";

// Five tasks, one per counted type; milestone 0 is reached from the start, milestone 2 has no normal
// reward. Points: 3, 4, 3, 2, 1.
inline const char* const kPassSheet = R"({"mapId":3,"lifeTime":72,"premiumPackName":"side_quest_3_premium",
 "milestones":[
  {"point":0,"rewardNormal":{"id":"ss_003","quantity":5},"rewardPremium":{"id":"ss_001","quantity":1}},
  {"point":10,"rewardNormal":{"id":"ss_003","quantity":10},"rewardPremium":{"id":"ss_001","quantity":2}},
  {"point":6,"rewardNormal":{"id":""},"rewardPremium":{"id":"ss_001","quantity":3}},
  {"point":5,"rewardNormal":{"id":"ss_000","quantity":4},"rewardPremium":{"id":"ss_001","quantity":4}}],
 "quests":[
  {"id":"sq3_01","mapId":3,"type":0,"requirement":[{"id":"m_01","count":"2"}],"rewards":[{"id":"sq_point","count":"3"}]},
  {"id":"sq3_02","mapId":3,"type":1,"requirement":[{"id":"m_03","count":"5"}],"rewards":[{"id":"sq_point","count":"4"}]},
  {"id":"sq3_03","mapId":3,"type":2,"requirement":[{"id":"b_07","count":"1"}],"rewards":[{"id":"sq_point","count":"3"}]},
  {"id":"sq3_04","mapId":3,"type":3,"requirement":[{"id":"t_04","count":"2"}],"rewards":[{"id":"sq_point","count":"2"}]},
  {"id":"sq3_05","mapId":3,"type":4,"requirement":[{"id":"p_01","count":"2"}],"rewards":[{"id":"sq_point","count":"1"}]}]})";

// Every node gets a 100 by 100 rect, so code that measures or lays out the test interface has a
// real size to work with. A null parent makes a root object, which is how the scene's top-level
// objects are built.
inline engine::GameObject* Node(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go).SetSizeDelta({100, 100});
    return go;
}
// Returns the component and not its object, so the result can be assigned straight to a text
// reference.
inline engine::Text* TextNode(const char* name, engine::GameObject* parent) {
    return Node(name, parent)->AddComponent<engine::Text>();
}
// The node is switched off after it is made, so it exists and can be referenced from the start,
// and a later Active() that answers true shows that something turned it on.
inline engine::GameObject* Hidden(const char* name, engine::GameObject* parent) {
    auto* go = Node(name, parent);
    go->SetActive(false);
    return go;
}

// Built under the name TestPassRow, which the panel's elementTemplate asks for. The parts made
// with Hidden start off, and RewardGroup and TextReward start on, so a test can tell the row's own
// changes from the starting look.
inline engine::GameObject* BuildTestRow(engine::GameObject* parent) {
    auto* row = Node("Row", parent);
    auto* element = row->AddComponent<game::SideQuestElement>();
    element->iconReward = Node("IconReward", row)->AddComponent<engine::Image>();
    element->textDescription = TextNode("Description", row);
    element->textRewardQuantity = TextNode("RewardQuantity", row);
    element->textProgress = TextNode("Progress", row);
    element->icon = Node("Icon", row)->AddComponent<engine::Image>();
    element->canvasGroup = row->AddComponent<engine::CanvasGroup>();
    element->bgComplete = Hidden("BgComplete", row);
    element->rewardGroup = Node("RewardGroup", row);
    element->tick = Hidden("Tick", row);
    element->iconFind = Hidden("IconFind", row);
    element->textClaim = Hidden("TextClaim", row);
    element->textReward = Node("TextReward", row);
    return row;
}

// The group is returned by value, but it refers to components on nodes under parent, so the nodes
// have to outlive its use. The button and the canvas group sit on the side node itself; the texts,
// marks and picture are its children.
inline game::RewardButtonGroup TestSide(const char* name, engine::GameObject* parent) {
    game::RewardButtonGroup group;
    auto* side = Node(name, parent);
    group.buttonReward = side->AddComponent<engine::Button>();
    group.textQuantity = TextNode("Quantity", side);
    group.textName = TextNode("Name", side);
    group.iconTick = Hidden("Tick", side);
    group.specialBG = Hidden("SpecialBG", side);
    group.highlight = Hidden("Highlight", side);
    group.canvasGroup = side->AddComponent<engine::CanvasGroup>();
    group.iconReward = Node("Icon", side)->AddComponent<engine::Image>();
    return group;
}

// Calls TestSide twice so the normal and premium rewards have separate buttons, ticks and canvas
// groups, and a change to one side cannot show up on the other. The lock starts visible and the
// reached mark starts hidden.
inline engine::GameObject* BuildTestMilestone(engine::GameObject* parent) {
    auto* root = Node("Milestone", parent);
    auto* button = root->AddComponent<game::SideQuestRewardButton>();
    button->iconLock = Node("Lock", root);
    button->iconReachMilestone = Hidden("Reached", root);
    button->textMilestone = TextNode("Number", root);
    button->normalGroup = TestSide("Normal", root);
    button->premiumGroup = TestSide("Premium", root);
    return root;
}

// The panel component sits on the root, and everything it shows hangs below the popup node. Hiding
// the popup therefore leaves the component's own object active.
inline engine::GameObject* BuildTestPanel(engine::GameObject* parent) {
    auto* root = Node(game::SideQuestIcon::PANEL_ADDRESS, parent);
    auto* panel = root->AddComponent<game::SideQuestPanel>();
    panel->popup = Node("Popup", root);
    auto* body = panel->popup.Get();
    panel->bg = Node("Bg", body);
    auto* tasks = Node("Tasks", body);
    auto* rewards = Node("Rewards", body);
    // The order sets the tab indexes: 0 is the task list and 1 is the reward ladder. The two
    // holders below are placed inside the matching tab.
    panel->tabs = {engine::WeakRef<engine::GameObject>(tasks), engine::WeakRef<engine::GameObject>(rewards)};
    panel->elementHolder = Node("ElementHolder", tasks);
    auto* ladder = Node("Ladder", rewards);
    auto* scroll = ladder->AddComponent<engine::ScrollRect>();
    panel->btnRewardHolder = Node("Content", ladder);
    // The scroll view needs the rect of the node that receives the milestone buttons, so the
    // holder has to be made before this line. Pointing content at another node would scroll
    // something other than the buttons.
    scroll->content = &engine::RectTransform::Of(panel->btnRewardHolder.Get());
    panel->itemsReward = scroll;
    panel->panelActivated = Hidden("PanelActivated", body);
    auto* buy = Node("BtnBuyPack", body);
    // The button goes on first, so it is already on the object when CustomPack is attached to it.
    buy->AddComponent<engine::Button>();
    panel->btnBuyPack = buy->AddComponent<game::CustomPack>();
    panel->btnGo = Node("BtnGo", body)->AddComponent<engine::Button>();
    panel->popupInfo = Hidden("PopupInfo", body);
    panel->notiTask = Hidden("NotiTask", body);
    panel->notiReward = Hidden("NotiReward", body);
    panel->textName = TextNode("Name", body);
    panel->textCountDown = TextNode("CountDown", body);
    // This text lives inside popupInfo, so popupInfo has to exist by now. The text stays out of
    // sight until popupInfo is switched on, even though its own active flag is set.
    panel->textInfo = TextNode("Info", panel->popupInfo.Get());
    panel->textProgress = TextNode("Progress", body);
    panel->textMilestone = TextNode("MilestoneNumber", body);
    panel->textPackDes = TextNode("PackDes", body);
    panel->iconPack = Node("IconPack", body)->AddComponent<engine::Image>();
    panel->iconProgressReward = Node("IconProgressReward", body)->AddComponent<engine::Image>();
    panel->sliderProgress = Node("Slider", body)->AddComponent<engine::Slider>();
    // These three names are matched as strings with the templates registered in LoadIsland, so a
    // rename has to be made in both places.
    panel->elementTemplate = game::ObjectTemplate{"TestPassRow"};
    panel->btnRewardTemplate = game::ObjectTemplate{"TestPassMilestone"};
    panel->passiveTutTemplate = game::ObjectTemplate{"TestPassHint"};
    return root;
}

// One builder serves both gift templates; LoadIsland wraps it for the premium one and changes the
// object's name.
inline engine::GameObject* BuildTestGift(engine::GameObject* parent) {
    auto* row = Node("Gift", parent);
    auto* element = row->AddComponent<game::PopupGiftElement>();
    element->icon = Node("Icon", row)->AddComponent<engine::Image>();
    element->textName = TextNode("Name", row);
    element->textQuantity = TextNode("Quantity", row);
    return row;
}

// Rows go under Holder inside the popup. The normal and premium rows come from two template names,
// so a test can tell which kind the summary asked for.
inline engine::GameObject* BuildTestSummary(engine::GameObject* parent) {
    auto* root = Node(game::SideQuestIcon::SUMMARY_ADDRESS, parent);
    auto* summary = root->AddComponent<game::SideQuestRewardPanel>();
    summary->popup = Node("Popup", root);
    summary->rewardHolder = Node("Holder", summary->popup.Get());
    summary->titleText = TextNode("Title", summary->popup.Get());
    summary->normalElementTemplate = game::ObjectTemplate{"TestGiftNormal"};
    summary->premiumElementTemplate = game::ObjectTemplate{"TestGiftPremium"};
    return root;
}

class SideQuestFixture : public AccessorFixture {
protected:
    // The sheet is put in place in the constructor so that it is there before BootWithPass boots
    // the game and sets up the pass.
    SideQuestFixture() { sheets["side_quest_3"] = kPassSheet; }

    // Boots, makes island 3 the island being played and starts its pass now; `prepare` then edits the
    // saved pass before the scene starts.
    void BootWithPass(int island = kPassIsland) {
        Boot();
        // The argument changes the island being played and nothing else. With island 1, for
        // example, the pass is still the one of island 3, which lets a test look at a pass from
        // elsewhere.
        game::PlayerPrefController::SetCurrentMap(island);
        game::DataWrapperQuest::InitSideQuest(kPassIsland);
        game::DataWrapperQuest::LoadSideQuestsDict();
        // A fatal assertion leaves this helper but not the test that called it, so a test
        // continues after a failure here. Pass() dereferences the same lookup and relies on it
        // having succeeded.
        ASSERT_NE(game::DataWrapperQuest::GetSideQuestByMap(kPassIsland), nullptr);
    }

    // The island scene with the pass icon; it starts, and its panel is made, within a few frames.
    void LoadIsland() {
        // Templates are registered before the scene is loaded, since the icon asks for the panel
        // by address once it starts.
        engine.RegisterTemplate(game::SideQuestIcon::PANEL_ADDRESS, BuildTestPanel);
        engine.RegisterTemplate(game::SideQuestIcon::SUMMARY_ADDRESS, BuildTestSummary);
        engine.RegisterTemplate("TestPassRow", BuildTestRow);
        engine.RegisterTemplate("TestPassMilestone", BuildTestMilestone);
        engine.RegisterTemplate("TestPassHint",
                                [](engine::GameObject* parent) { return Node("Hint", parent); });
        engine.RegisterTemplate("TestGiftNormal", BuildTestGift);
        // The new name is what tells a premium row from a normal one, as the two are otherwise
        // built alike.
        engine.RegisterTemplate("TestGiftPremium", [](engine::GameObject* parent) {
            auto* row = BuildTestGift(parent);
            row->SetName("PremiumGift");
            return row;
        });
        engine.RegisterScene("Island", [] {
            Node("UIHolder", nullptr)->AddComponent<game::UIHolder>();
            Node("SideQuestController", nullptr)->AddComponent<game::SideQuestController>();
            auto* go = Node("BtnSideQuest3", nullptr);
            auto* icon = go->AddComponent<game::SideQuestIcon>();
            // The island is set as soon as the component is added, before any frame runs, so the
            // icon already knows its pass when it starts.
            icon->mapId = kPassIsland;
            icon->icon = go->AddComponent<engine::Image>();
            icon->noti = Hidden("Noti", go);
            icon->textCountDown = TextNode("CountDown", go);
        });
        engine.LoadScene("Island");
        Frames(4);
    }

    // A reference to the live saved pass and not a copy, so edits made before LoadIsland are what
    // the scene starts from. It needs a successful BootWithPass first.
    game::SideQuestState& Pass() { return *game::DataWrapperQuest::GetSideQuestByMap(kPassIsland); }
    game::SideQuestIcon* Icon() { return engine.FindObjectOfType<game::SideQuestIcon>(true); }
    // Null both when the scene has no icon and when the icon has not made its panel yet. Milestone
    // and Row use the result without checking it, so they need LoadIsland to have finished.
    game::SideQuestPanel* Panel() { return Icon() != nullptr ? Icon()->panel.Get() : nullptr; }
    game::SideQuestRewardButton& Milestone(int i) { return *Panel()->rewardElements.at(i).Get(); }
    // The panel's row of the task.
    game::SideQuestElement* Row(const std::string& id) {
        // An entry may refer to a row that has since been destroyed, so the reference is tested
        // before its data is read. The result is null when no live row shows the task.
        for (const auto& entry : Panel()->elements)
            if (entry.Get() != nullptr && entry.Get()->Data.id == id) return entry.Get();
        return nullptr;
    }
    // The task's saved progress, set as if the messages had counted it.
    void Progress(const std::string& id, int progress) {
        // Writes the number as given, with no cap at the requirement, and sends no message, so a
        // screen already open is not told by this call. An unknown id changes nothing.
        for (auto& task : Pass().quests)
            if (task.id == id) task.progress = progress;
    }
    // The marker keeps a missing text component apart from one that is there but empty.
    static std::string Shown(const engine::WeakRef<engine::Text>& text) {
        return text.Get() != nullptr ? static_cast<std::string>(text.Get()->text) : "<none>";
    }
    // Reads the node's own flag and ignores its parents: a node left on inside a hidden popup
    // still counts as active. A destroyed or unset reference counts as inactive.
    static bool Active(const engine::WeakRef<engine::GameObject>& node) {
        return node.Get() != nullptr && node.Get()->activeSelf();
    }
};

} // namespace testsupport
