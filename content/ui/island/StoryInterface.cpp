// The island's tutorials and the dialog popup, laid out on the 540 x 960 reference screen of the island's
// canvases.
#include "content/ui/island/StoryInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "content/ui/island/TutorialStepParts.h"
#include "core/container/ManagerExtension.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/StateMachine.h"
#include "engine/ui/widgets/Button.h"
#include "engine/world2d/SpriteLibrary.h"
#include "progression/DialogController.h"
#include "progression/TutorialController.h"
#include "progression/orders/OrderSourceObject.h"
#include "progression/tutorial/ClickTutorialElement.h"
#include "progression/tutorial/TutorialHelper.h"
#include "ui/panels/buildmenu/BuildingUI.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Above the popup layer (200) and the flying icons (300), below the curtain (500): the dialog, and the
// tutorials' hints over it.
constexpr int DIALOG_ORDER = 400;
constexpr int TUTORIAL_ORDER = 450;
constexpr int SPEAKER_SLOTS = 3;

const Color kBox(0.99f, 0.95f, 0.84f, 1);
const Color kTag(0.55f, 0.36f, 0.2f, 1);
const Color kHintDim(0, 0, 0, 0.35f);

// The speakers by character id (Karl, Lara, Franklin, Robert, Cupid, Edwin): their names and portraits
// by emotion (neutral, glad, eating).
struct Speaker {
    const char* art;
    const char* name;
};
constexpr Speaker kSpeakers[] = {{"karl", "Karl"},     {"lara", "Lara"},   {"franklin", "Franklin"},
                                 {"robert", "Robert"}, {"cupid", "Cupid"}, {"edwin", "Edwin"}};
constexpr int EMOTIONS = 3;

// Buttons of the dialog and the tutorials run their effect on the frame after the tap.
void OnTap(GameObject* button, engine::Component* owner, std::function<void()> effect) {
    engine::WeakRef<engine::Component> host(owner);
    button->AddComponent<engine::Button>()->onClick.AddListener(
        [host, effect = std::move(effect)] {
            if (engine::Component* live = host.Get()) ManagerExtension::DelayInvoke(live, effect, 0, true);
        },
        owner->Lifetime());
}

// ---- The dialog popup ----

void BuildDialogPopup(DialogController& dialogs) {
    auto* canvas = ReferenceCanvas("DialogCanvas", DIALOG_ORDER);
    auto* popup = FullScreen("DialogPopup", canvas);
    dialogs.popup = popup;
    // The whole screen takes the tap that goes on, so the map beneath never hears it.
    Panel("Dim", popup, Color(0, 0, 0, 0.25f));
    engine::WeakRef<DialogController> weak(&dialogs);
    OnTap(popup, &dialogs, [weak] {
        if (DialogController* live = weak.Get()) live->ShowNextDialog();
    });

    // The speakers stand on the box's upper edge: slot 0 on the left facing right, the others mirrored on
    // the right. They share one parent, so the speaker drawn last stands in front.
    auto* portraits = UiObject("Portraits", popup);
    auto& portraitsRect = engine::RectTransform::Of(portraits);
    portraitsRect.SetAnchors({0.5f, 0}, {0.5f, 0});
    portraitsRect.SetAnchoredPosition({0, 250});
    const float slotX[SPEAKER_SLOTS] = {-140, 140, 40};
    for (int slot = 0; slot < SPEAKER_SLOTS; ++slot) {
        auto* go = UiObject(("Character" + std::to_string(slot)).c_str(), portraits);
        auto& rt = engine::RectTransform::Of(go);
        rt.SetPivot({0.5f, 0});
        rt.SetAnchoredPosition({slotX[slot], 0});
        auto* image = go->AddComponent<engine::Image>();
        image->raycastTarget = false;
        image->preserveAspect = true;
        dialogs.imageCharacters.emplace_back(image);
        go->SetActive(false);
    }

    auto* box = Anchor(Box("DialogBox", popup, {0, 150}, {500, 200}, kBox, "UI/popup_frame.png"), {0.5f, 0});
    box->GetComponent<engine::Image>()->raycastTarget = false;
    dialogs.textDialog = FitCaption("TextDialog", box, {0, -10}, 26, "", {440, 130}, kInk, 14);
    const float tagX[SPEAKER_SLOTS] = {-150, 150, 60};
    for (int slot = 0; slot < SPEAKER_SLOTS; ++slot) {
        auto* tag = Anchor(Box(("NameTag" + std::to_string(slot)).c_str(), box, {tagX[slot], 0}, {170, 44},
                               kTag, "UI/button_brown.png"),
                           {0.5f, 1});
        tag->GetComponent<engine::Image>()->raycastTarget = false;
        dialogs.textNameCharacters.emplace_back(
            FitCaption("Name", tag, {0, 0}, 24, "", {160, 40}, Color::white(), 14));
        dialogs.bgNameCharacters.emplace_back(tag);
        tag->SetActive(false);
    }
    // The skip button in the top right corner, below the HUD's counters, clear of every speaker and name.
    auto* skip = Anchor(Box("BtnSkip", popup, {-70, -170}, {110, 48}, kTag, "UI/button_blue.png"), {1, 1});
    FitCaption("Caption", skip, {0, 0}, 22, GameUtils::GetTranslateText("dialog_skip"), {100, 40},
               Color::white(), 14);
    OnTap(skip, &dialogs, [weak] {
        if (DialogController* live = weak.Get()) live->OnClickSkip();
    });

    for (const Speaker& speaker : kSpeakers) {
        CharacterInfo info;
        info.name = speaker.name;
        for (int emotion = 0; emotion < EMOTIONS; ++emotion)
            info.sprites.push_back(engine::SpriteLibrary::Current().Load(
                std::string("Portraits/") + speaker.art + "_" + std::to_string(emotion) + ".png"));
        dialogs.characterInfos.push_back(std::move(info));
    }
    popup->SetActive(false);
}

// ---- The tutorials ----

// What one tap-finished step shows: its hint over a light dim, and what its button does besides going on.
struct HintStep {
    const char* textKey;
    float delay = 0;
    bool bringsDialogBack = false; // the dialog that asked for the tutorial goes on after it
    bool givesFreeEnergy = false;  // the button takes the build menu's free energy refill
    const char* buttonKey = "tut_next";
    const char* revealsSource = ""; // an order source the step brings into sight and shows the camera
};

struct TutorialContent {
    const char* id;
    std::vector<HintStep> steps;
};

// Island 1: the first dialog hands over to "tt1_1" (how wood is gathered) and comes back after it; the
// first quest then asks for "tt1_1_2" (energy), the tutorial after which a new player's progress is kept,
// and the second quest for "tt1_0" (the quest list). The delivery quest asks for "tt1_8", which brings the
// trade boat "os_1" into sight: a source that opens during play otherwise shows only at the next start.
// Every island: a worker out of energy plays the energy dialog, then "tt_energy", whose last step hands
// out the build menu's free refill.
std::vector<TutorialContent> IslandTutorials(int mapId) {
    std::vector<TutorialContent> tutorials;
    if (mapId == 1) {
        tutorials.push_back({"tt1_1",
                             {{"tut_1_1_1", 0.5f, false, false, "tut_next", ""},
                              {"tut_1_1_2", 0, true, false, "tut_next", ""}}});
        tutorials.push_back({"tt1_1_2",
                             {{"tut_1_1_2_1", 0.5f, false, false, "tut_next", ""},
                              {"tut_1_1_2_2", 0, false, false, "tut_next", ""}}});
        tutorials.push_back({"tt1_0", {{"tut_1_0_1", 0.5f, false, false, "tut_next", ""}}});
        tutorials.push_back({"tt1_8", {{"tut_1_8_1", 0.5f, false, false, "tut_next", "os_1"}}});
    }
    tutorials.push_back({"tt_energy",
                         {{"tut_energy_1", 0.5f, false, false, "tut_next", ""},
                          {"tut_energy_2", 0, false, true, "tut_energy_take", ""}}});
    return tutorials;
}

// Brings an unlocked order source into sight as a step shows, as the source itself does when it opens
// with tutorials skipped: its present look, unless its batch is done. Its batch is drawn when the trade
// boat first opens. A locked or missing source stays hidden.
OrderSourceObject* RevealOrderSource(const std::string& id) {
    for (OrderSourceObject* source : engine::Engine::Current().FindObjectsOfType<OrderSourceObject>()) {
        if (source->id != id) continue;
        if (!source->CanUnlock()) return nullptr;
        GameObject* present = source->sourceObject.Get();
        if (present != nullptr && !source->HasComplete()) present->SetActive(true);
        return source;
    }
    return nullptr;
}

GameObject* BuildHintStep(GameObject* holder, int number, const HintStep& step) {
    auto* stepObject = FullScreen(("Step" + std::to_string(number)).c_str(), holder);
    auto* element = stepObject->AddComponent<ClickTutorialElement>();
    element->delay = step.delay;
    auto* content = FullScreen("Content", stepObject);
    element->content = content;
    Panel("Dim", content, kHintDim);
    auto* box =
        Anchor(Box("TutorialBox", content, {0, -120}, {460, 230}, kBox, "UI/popup_frame.png"), {0.5f, 0.5f});
    box->GetComponent<engine::Image>()->raycastTarget = false;
    FitCaption("Text", box, {0, 30}, 26, GameUtils::GetTranslateText(step.textKey), {400, 130}, kInk, 14);
    auto* next = Anchor(Box("TutorialNext", box, {0, 48}, {160, 56}, kTag, "UI/button_green.png"), {0.5f, 0});
    FitCaption("Caption", next, {0, 0}, 26, GameUtils::GetTranslateText(step.buttonKey), {150, 48},
               Color::white(), 14);
    const std::string sourceId = step.revealsSource;
    const bool acts = step.bringsDialogBack || step.givesFreeEnergy || !sourceId.empty();
    const engine::WeakRef<TutorialHelper> helper(acts ? tutorialparts::AddHelper(content) : nullptr);
    if (TutorialHelper* actions = helper.Get(); actions != nullptr && !sourceId.empty()) {
        actions->onTutorialElementAppear.AddListener(
            [helper, sourceId] {
                OrderSourceObject* source = RevealOrderSource(sourceId);
                TutorialHelper* live = helper.Get();
                if (source != nullptr && live != nullptr) live->FocusCamera(source->gameObject());
            },
            actions->Lifetime());
    }
    const bool dialogBack = step.bringsDialogBack;
    const bool freeEnergy = step.givesFreeEnergy;
    next->AddComponent<engine::Button>()->onClick.AddListener(
        [element = engine::WeakRef<ClickTutorialElement>(element), helper, dialogBack, freeEnergy] {
            ClickTutorialElement* live = element.Get();
            if (live == nullptr) return;
            // The dialog popup comes back at once; the step completes on the next frame.
            if (TutorialHelper* actions = helper.Get()) {
                if (dialogBack) actions->SetDialogActive(true);
                if (freeEnergy) {
                    // The refill is the energy page's own: the menu opens on it and its button is taken.
                    if (BuildingUI* menu = BuildingUI::Instance()) menu->Show(BuildingUI::TAB_ENERGY);
                    actions->OnClickFreeEnergy();
                }
            }
            live->OnClickChangeState();
        },
        element->Lifetime());
    return stepObject;
}

void BuildTutorials(int mapId, TutorialController& tutorials) {
    auto* canvas = ReferenceCanvas("TutorialCanvas", TUTORIAL_ORDER);
    tutorials.stateMachine = canvas->AddComponent<engine::StateMachine>();
    UiObject("Rest", canvas);
    for (const TutorialContent& tutorial : IslandTutorials(mapId)) {
        auto* holder = FullScreen(tutorial.id, canvas);
        holder->AddComponent<engine::StateMachine>();
        int number = 1;
        for (const HintStep& step : tutorial.steps)
            BuildHintStep(holder, number++, step)->SetActive(false);
        holder->SetActive(false);
        tutorials.tutorials.push_back({tutorial.id, holder});
    }
}

} // namespace

void BuildIslandStory(int mapId, GameObject* progression) {
    // Each on an object of its own: the touch blockers are objects, and the end of a tutorial must not lift
    // the block of the dialog that is showing.
    auto* tutorials = GameObject::Create("Tutorials", progression)->AddComponent<TutorialController>();
    auto* dialogs = GameObject::Create("Dialogs", progression)->AddComponent<DialogController>();
    BuildDialogPopup(*dialogs);
    BuildTutorials(mapId, *tutorials);
}

} // namespace game
