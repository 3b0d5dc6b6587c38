// The runner's script commands: parsed whole, then played frame by frame through the engine's input.
#include "app/shell/SimulationScript.h"

#include "core/text/GameUtils.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/services/AdMediation.h"
#include "engine/services/StandInBehaviour.h"
#include "engine/services/StandIns.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/Grid.h"
#include "objects/MapGridObject.h"
#include "objects/minerals/Mineral.h"
#include "progression/DialogController.h"
#include "progression/TutorialController.h"
#include "progression/orders/OrderSourceObject.h"
#include "ui/framework/Notify.h"
#include "ui/framework/UIHolder.h"
#include "ui/panels/buildmenu/BuildingUI.h"
#include "ui/panels/inventory/InventoryUI.h"
#include "ui/panels/production/CookingUI.h"
#include "ui/panels/production/CraftingUI.h"
#include "ui/panels/production/EatingUI.h"
#include "ui/panels/production/salvage/SalvageUI.h"
#include "world/camera/CameraController.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapManager.h"
#include "world/zones/Bridge.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <istream>
#include <sstream>
#include <utility>

namespace game {

namespace {

using engine::Vector2;

// How each command reads its line: `numbers` numbers, then (with a word) one word, or the rest of the
// line for popup.
struct Form {
    // `name` and `numbers` drive the reading; `usage` is quoted when a line has too much on it,
    // and also when it has too little unless `missing` gives its own wording.
    const char* name;
    int numbers;
    bool word;
    const char* usage;
    const char* missing = nullptr; // what a line without its arguments is told, when not the usage
};
// Parse accepts only the names in this table, and Execute picks its branch by the same spelling,
// so a new command needs an entry here and a branch there. With an entry alone the line would
// parse, do nothing and count as done.
constexpr Form kForms[] = {
    {"wait", 1, false, "wait S", "wait needs seconds"},
    {"tap", 2, false, "tap X Y"},
    {"tapcell", 2, false, "tapcell X Y"},
    {"tapobject", 0, true, "tapobject ID"},
    {"drag", 5, false, "drag X1 Y1 X2 Y2 S"},
    {"hold", 3, false, "hold X Y S"},
    {"pinch", 1, false, "pinch F"},
    {"key", 0, true, "key NAME"},
    {"tapui", 0, true, "tapui NAME"},
    {"pause", 0, false, "pause"},
    {"resume", 0, false, "resume"},
    {"screenshot", 0, true, "screenshot FILE", "screenshot needs a file"},
    {"summary", 0, false, "summary"},
    {"popup", 0, true, "popup NAME [ARG]", "popup needs a name"},
    {"standin", 0, true, "standin SERVICE SETTING [VALUE]", "standin needs a service"},
};

// KeyNamed looks names up here, and Parse prints the same table when a name is not found, so a key
// added here is both accepted and listed.
const std::pair<const char*, engine::KeyCode> kKeys[] = {
    {"Escape", engine::KeyCode::Escape}, {"Return", engine::KeyCode::Return},
    {"Space", engine::KeyCode::Space},   {"S", engine::KeyCode::S},
    {"C", engine::KeyCode::C},           {"E", engine::KeyCode::E},
};

// The sizes are compared first because std::equal reads as many characters from `other` as `a`
// has. The casts to unsigned char keep std::tolower defined for characters outside ASCII.
bool SameText(const std::string& a, const char* b) {
    const std::string other = b;
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Case is ignored, so "escape" and "Escape" give the same key; none when the table has no such
// name.
std::optional<engine::KeyCode> KeyNamed(const std::string& name) {
    for (const auto& [keyName, key] : kKeys)
        if (SameText(name, keyName)) return key;
    return std::nullopt;
}

std::string LinePrefix(int line) {
    return "script line " + std::to_string(line) + ": ";
}

// The lower edges belong to the screen and the upper ones do not: on a 540x960 screen x = 539.5 is
// on it and x = 540 is off.
bool OnScreen(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine::Screen::width()) &&
           p.y < static_cast<float>(engine::Screen::height());
}

std::string PointText(Vector2 p) {
    std::ostringstream text;
    text << "(" << p.x << ", " << p.y << ")";
    return text.str();
}

// Null when there is no camera controller, as well as when the controller has no camera to give;
// callers have to check.
engine::Camera* MapCamera() {
    CameraController* controller = CameraController::Instance();
    return controller != nullptr ? controller->MainCamera() : nullptr;
}

// The point may lie outside the screen; callers test it with OnScreen. Only the absence of a
// camera gives none.
std::optional<Vector2> ScreenPointOf(engine::Vector3 world) {
    engine::Camera* camera = MapCamera();
    if (camera == nullptr) return std::nullopt;
    return camera->WorldToScreenPoint(world).XY();
}

// Climbs from the object to its root, putting each parent's name in front, so the path reads root
// first: "Root/PanelBot/Bag".
std::string PathOf(const engine::GameObject* object) {
    std::string path = object->name();
    for (const engine::GameObject* up = object->parent(); up != nullptr; up = up->parent())
        path = up->name() + "/" + path;
    return path;
}

// Rounds to the nearest frame but never goes below one, which lets Drag divide by the result. At
// 60 frames a second 0.5 s gives 30 frames, while 0.004 s rounds to 0 and becomes 1.
int FramesFor(const engine::Engine& engine, double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds * engine.targetFrameRate())));
}

// The primary finger goes down in one frame and up in the next.
void Tap(engine::Engine& engine, Vector2 p) {
    // A frame runs between the two calls so that the game sees the finger down before it sees it
    // lifted.
    engine::InputSimulator::TouchDown(p);
    engine.RunFrames(1);
    engine::InputSimulator::TouchUp(p);
    engine.RunFrames(1);
}

// Takes two frames more than the move itself: one for the press at `from` and one for the release.
// A half-second drag at 60 frames a second is 1 + 30 + 1 = 32 frames.
void Drag(engine::Engine& engine, Vector2 from, Vector2 to, double seconds) {
    engine::InputSimulator::TouchDown(from);
    engine.RunFrames(1);
    const int frames = FramesFor(engine, seconds);
    // Counting from 1 to `frames` makes the last t exactly 1, so the finger has already reached
    // `to` for a whole frame before it lifts there.
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        engine::InputSimulator::TouchMove(from + (to - from) * t);
        engine.RunFrames(1);
    }
    engine::InputSimulator::TouchUp(to);
    engine.RunFrames(1);
}

// The press frame comes on top of `seconds`, so the finger is down a little longer than asked, and
// a hold of 0 seconds still delivers a press and a release.
void Hold(engine::Engine& engine, Vector2 p, double seconds) {
    engine::InputSimulator::TouchDown(p);
    engine.RunFrames(1);
    engine.RunSeconds(seconds);
    engine::InputSimulator::TouchUp(p);
    engine.RunFrames(1);
}

// Two fingers level across the screen's middle spread (or close) by `factor` over a sixth of a second;
// the wider span is most of the screen's smaller side.
void Pinch(engine::Engine& engine, float factor) {
    // The end span divided by the start span equals `factor` whichever way the fingers go. On a
    // 540x960 screen `wide` is 0.6 * 540 = 324: a factor of 2 goes from 162 to 324 pixels, and 0.5
    // goes from 324 to 162. Neither span exceeds `wide`, which keeps both fingers on the screen.
    // The factor must be above zero, which Parse checks.
    const Vector2 middle{static_cast<float>(engine::Screen::width()) / 2,
                         static_cast<float>(engine::Screen::height()) / 2};
    const float wide = 0.6f * static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));
    const float from = factor >= 1 ? wide / factor : wide;
    const float to = factor >= 1 ? wide : wide * factor;
    // Gives finger 0 the left end and finger 1 the right end of the span. Both are sent before the
    // caller runs a frame, so the two fingers always change within the same frame.
    auto place = [&](float span, auto action) {
        action(middle - Vector2{span / 2, 0}, 0);
        action(middle + Vector2{span / 2, 0}, 1);
    };
    place(from, [](Vector2 p, int finger) { engine::InputSimulator::TouchDown(p, finger); });
    engine.RunFrames(1);
    // A fixed count of frames, not a time: ten frames last a sixth of a second at 60 frames a
    // second, and longer at a lower rate.
    const int frames = 10;
    for (int i = 1; i <= frames; ++i) {
        const float span = from + (to - from) * static_cast<float>(i) / frames;
        place(span, [](Vector2 p, int finger) { engine::InputSimulator::TouchMove(p, finger); });
        engine.RunFrames(1);
    }
    place(to, [](Vector2 p, int finger) { engine::InputSimulator::TouchUp(p, finger); });
    engine.RunFrames(1);
}

// "popup NAME [ARG]": opens a popup of the current island the way the game does. False with `error` set
// when the name is unknown or the popup cannot be made here.
bool OpenPopup(const std::string& name, const std::string& argument, std::string& error) {
    using Opener = std::function<bool(const std::string&)>;
    // Turns a missing instance into false, which OpenPopup reports as a popup that could not be
    // made. True means only that the call was made; what the popup then did is not looked at.
    auto with = [](auto* popup, auto open) {
        if (popup == nullptr) return false;
        open(*popup);
        return true;
    };
    // The openers capture locals of this call by reference, so the list must not outlive it. The
    // same list supplies the names for the error at the end, in this order.
    const std::vector<std::pair<std::string, Opener>> openers = {
        {"InventoryUI",
         [&](const std::string&) { return with(InventoryUI::Instance(), [](auto& p) { p.Show(); }); }},
        {"BuildingUI",
         [&](const std::string& tab) {
             // std::atoi reads text that is not a number as 0, so a mistyped tab opens tab 0
             // instead of stopping the script.
             const int index = tab.empty() ? BuildingUI::TAB_BUILDING : std::atoi(tab.c_str());
             return with(BuildingUI::Instance(), [index](auto& p) { p.Show(index); });
         }},
        {"CraftingUI",
         [&](const std::string& id) {
             // Without an argument a fixed building id stands in, so a bare "popup CraftingUI"
             // works; the salvage and eating popups do the same with ids of their own.
             return with(CraftingUI::Instance(), [&](auto& p) { p.Init(id.empty() ? "b_11" : id); });
         }},
        {"SalvageUI",
         [&](const std::string& id) {
             return with(SalvageUI::Instance(), [&](auto& p) { p.Init(id.empty() ? "b_12" : id); });
         }},
        {"CookingUI",
         [&](const std::string&) { return with(CookingUI::Instance(), [](auto& p) { p.Init(); }); }},
        {"EatingUI",
         [&](const std::string& id) {
             return with(EatingUI::Instance(), [&](auto& p) { p.Init(id.empty() ? "b_10" : id); });
         }},
        // The story's requests, as the quests make them: a dialog by id (asked once while it is current) and
        // a tutorial by id.
        {"DialogController",
         [&](const std::string& id) {
             return with(DialogController::Instance(), [&](auto& p) {
                 // A dialog that is already current is left as it is and the command still
                 // succeeds, so repeating the line does not restart it.
                 if (p.CurrentDialogId() != id) p.Show(id);
             });
         }},
        {"TutorialController",
         [&](const std::string& id) {
             return with(TutorialController::Instance(), [&](auto& p) { p.Show(id); });
         }},
        {"Notify",
         [&](const std::string& key) {
             // The argument is a translation key, not the text itself, and may contain spaces,
             // since Parse keeps the whole rest of the line for popup.
             return with(Notify::Instance(), [&](auto& p) { p.Show(GameUtils::GetTranslateText(key)); });
         }},
    };
    // Names must match exactly, case included, unlike key names.
    for (const auto& [popupName, open] : openers) {
        if (popupName != name) continue;
        // Checked only once the name is known, so a misspelt name is always answered with the list
        // of names, even in a scene without a popup layer.
        if (UIHolder::Instance() == nullptr) {
            error = "the current scene has no popup layer";
            return false;
        }
        if (!open(argument)) {
            error = "popup " + name + " could not be made";
            return false;
        }
        return true;
    }
    error = "no popup named '" + name + "' (";
    for (std::size_t i = 0; i < openers.size(); ++i)
        error += (i ? ", " : "") + openers[i].first;
    error += ")";
    return false;
}

} // namespace

// This text is written by hand, apart from kForms, kKeys and the popup list in OpenPopup; a change
// to any of those has to be carried over here.
const char* SimulationScript::Help() {
    return "  Script commands, one a line ('#' starts a comment line). Screen points are pixels from the\n"
           "  bottom-left corner, y up, on the run's screen (540x960 unless --size says otherwise).\n"
           "  Input commands run the frames that deliver them (the press frame to the release frame)\n"
           "  before the next line; the others act at once.\n"
           "    wait S             run S simulated seconds\n"
           "    tap X Y            press and release at the screen point (two frames)\n"
           "    tapcell X Y        tap the screen point over the centre of grid cell X,Y\n"
           "    tapobject ID       tap the middle of the touch shape of the first standing map object\n"
           "                       of that id on the screen, else the first at all (\"r_101\",\n"
           "                       \"b_02\", a bridge \"br_1_1\", an order source \"os_1\")\n"
           "    tapui NAME         tap the centre of the active interface element whose object\n"
           "                       path ends with NAME (\"Bag\", \"PanelBot/BuildIcon\")\n"
           "    drag X1 Y1 X2 Y2 S press at the first point, move to the second over S seconds,\n"
           "                       release there (one finger: the camera pans)\n"
           "    hold X Y S         press, keep the finger still S seconds, release\n"
           "    pinch F            two fingers spread by the factor F around the screen's middle\n"
           "                       (F above 1 zooms in, below 1 out)\n"
           "    key NAME           press and release a key: Escape (the back button), Return,\n"
           "                       Space, S, C, E\n"
           "    pause              the app goes to the background (the game saves), one frame\n"
           "    resume             the app comes back, one frame\n"
           "    screenshot FILE    draw the screen into FILE (PNG)\n"
           "    summary            print the summary as it stands now (one JSON line)\n"
           "    popup NAME [ARG]   open a popup of the island: InventoryUI, BuildingUI [tab],\n"
           "                       CraftingUI [building], SalvageUI [building], CookingUI,\n"
           "                       EatingUI [building], Notify KEY (the toast of a translation\n"
           "                       key; ARG is the rest of the line); DialogController ID and\n"
           "                       TutorialController ID ask for a dialog or a tutorial as the\n"
           "                       quests do\n"
           "    standin SERVICE SETTING [VALUE]\n"
           "                       script an outside service's stand-in: dependencies (the cloud\n"
           "                       suite's check), fetch (remote configuration), pushToken, auth\n"
           "                       (cloud sign-in; name TEXT, email TEXT), documents (cloud save;\n"
           "                       folder PATH), google (refuse TEXT, account NAME), facebook\n"
           "                       (picture PATH|none, user ID, initfail TEXT); SETTING is\n"
           "                       succeed, fail TEXT, cancel, hold or delay S; mediation (the ad\n"
           "                       service) takes fill on|off and order reward-close|close-reward|\n"
           "                       close|fail. The standin lines that open the script act before the\n"
           "                       game starts\n"
           "  A line that names no command, or gives a command wrong arguments, stops the run before\n"
           "  it starts, with its line number; so does a tap whose target is missing or off the\n"
           "  screen, when its turn comes.\n";
}

// Replaces the commands of an earlier parse. After a failure commands_ still holds the good lines
// before the bad one, so the result decides whether the script may run.
bool SimulationScript::Parse(std::istream& in, std::string& error) {
    commands_.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message is the
        // line's place in the file.
        ++number;
        std::istringstream words(line);
        Command command;
        command.line = number;
        // The read fails on a blank line, and that test comes first, so name[0] is looked at only
        // when there is a name. A '#' counts only at the start of the first word: "pause # now" is
        // refused because more follows the command.
        if (!(words >> command.name) || command.name[0] == '#') continue;
        const Form* form = nullptr;
        for (const Form& candidate : kForms)
            if (command.name == candidate.name) form = &candidate;
        if (form == nullptr) {
            error = LinePrefix(number) + "unknown command '" + command.name + "'";
            return false;
        }
        const std::string usage = LinePrefix(number) + "expected '" + form->usage + "'";
        const std::string missing = form->missing != nullptr ? LinePrefix(number) + form->missing : usage;
        for (int i = 0; i < form->numbers; ++i) {
            std::string word;
            char* end = nullptr;
            if (!(words >> word)) return error = missing, false;
            const double value = std::strtod(word.c_str(), &end);
            // The whole word has to be a number: "abc" leaves `end` at the start and "5px" leaves
            // it on the 'p'. The finite check turns away "inf", "nan" and values too large for a
            // double, such as "1e999".
            if (end == word.c_str() || *end != '\0' || !std::isfinite(value)) return error = missing, false;
            command.numbers.push_back(value);
        }
        // Takes one word, so a screenshot file or an interface path with a space in it fails below
        // as having more after it.
        if (form->word && !(words >> command.text)) return error = missing, false;
        // These two commands take everything after their word. The argument stays empty when
        // nothing follows, and trailing blanks are dropped, including the carriage return of a
        // Windows line end.
        if (command.name == "popup" || command.name == "standin") {
            // The rest of the line: translation keys have spaces.
            std::getline(words >> std::ws, command.argument);
            while (!command.argument.empty() &&
                   std::isspace(static_cast<unsigned char>(command.argument.back())))
                command.argument.pop_back();
        }
        // Popup and standin have used up their line by now, so this catches surplus words on the
        // other commands only.
        std::string extra;
        if (words >> extra) return error = usage + " (more follows: '" + extra + "')", false;

        const auto& n = command.numbers;
        // The indexes are in range because the loop above has stored exactly as many numbers as
        // the command's form asks for, or has returned.
        if ((command.name == "wait" && n[0] < 0) || (command.name == "drag" && n[4] < 0) ||
            (command.name == "hold" && n[2] < 0))
            return error = LinePrefix(number) + command.name + ": seconds must be zero or more", false;
        if (command.name == "pinch" && !(n[0] > 0))
            return error = LinePrefix(number) + "pinch: the factor must be above zero", false;
        // Equal to its floor means whole: 3, 3.0 and -2 pass, 3.5 does not. Execute later casts
        // the values to integers and relies on nothing being cut off.
        if (command.name == "tapcell" && (n[0] != std::floor(n[0]) || n[1] != std::floor(n[1])))
            return error = LinePrefix(number) + "tapcell: a cell is two whole numbers", false;
        if (command.name == "standin") {
            // Service, setting and value are all checked while parsing, so a mistake in a late
            // standin line shows up before the run begins.
            const auto& services = engine::StandIns::Services();
            if (std::find(services.begin(), services.end(), command.text) == services.end())
                return error = LinePrefix(number) + "standin: unknown service '" + command.text + "'", false;
            // The argument splits into its first word and the rest: "standin google refuse not
            // now" has the service "google", the setting "refuse" and the value "not now".
            std::istringstream rest(command.argument);
            std::string setting, value;
            rest >> setting;
            std::getline(rest >> std::ws, value);
            if (setting.empty()) return error = LinePrefix(number) + "standin: a setting is needed", false;
            if (auto fault = engine::StandIns::Check(command.text, setting, value))
                return error = LinePrefix(number) + "standin " + command.text + ": " + *fault, false;
        }
        // Execute dereferences KeyNamed's result without a test, which holds only because unknown
        // keys are turned away here.
        if (command.name == "key" && !KeyNamed(command.text)) {
            error = LinePrefix(number) + "no key named '" + command.text + "' (";
            for (std::size_t i = 0; i < std::size(kKeys); ++i)
                error += (i ? ", " : "") + std::string(kKeys[i].first);
            return error += ")", false;
        }
        // `n` refers into `command`, so the move has to come after the last check that reads it.
        commands_.push_back(std::move(command));
    }
    return true;
}

// Stops at the first command of another kind and leaves started_ there. For standin, standin,
// wait, standin it applies two lines and started_ becomes 2; the fourth line waits for its turn in
// Run. A line that fails is not counted as done.
bool SimulationScript::RunLeadingStandIns(std::string& error) {
    for (; started_ < commands_.size() && commands_[started_].name == "standin"; ++started_) {
        const Command& command = commands_[started_];
        if (auto fault = engine::StandIns::ApplyLine(command.text, command.argument)) {
            error = LinePrefix(command.line) + *fault;
            return false;
        }
    }
    return true;
}

bool SimulationScript::Run(engine::Engine& engine, const Actions& actions, std::string& error) {
    for (std::size_t i = started_; i < commands_.size(); ++i) {
        const Command& command = commands_[i];
        std::string why;
        if (!Execute(engine, command, actions, why)) {
            // A picture that cannot be made says so as it did before scripts named their lines.
            error = command.name == "screenshot" ? why : LinePrefix(command.line) + why;
            return false;
        }
    }
    return true;
}

// Depends on Parse for the count and range of the numbers and for known key names, and checks only
// what depends on the running game: targets, screen bounds, popups. `error` is set without a line
// number, which Run adds.
bool SimulationScript::Execute(engine::Engine& engine, const Command& command, const Actions& actions,
                               std::string& error) {
    const std::string& name = command.name;
    const auto& n = command.numbers;
    // Taps aim at points on the screen: a target off it is the script's mistake, not a miss.
    auto tapAt = [&](std::optional<Vector2> point, const std::string& what) {
        // A missing target and one outside the screen get different messages, the second with its
        // position, so that the script's writer can tell whether to move the camera.
        if (!point) return error = "there is no " + what + " here", false;
        if (!OnScreen(*point)) return error = what + " is off the screen at " + PointText(*point), false;
        Tap(engine, *point);
        return true;
    };
    auto onScreen = [&](Vector2 p) {
        if (OnScreen(p)) return true;
        error = "the point " + PointText(p) + " is off the screen";
        return false;
    };

    if (name == "wait") {
        engine.RunSeconds(n[0]);
    } else if (name == "tap") {
        const Vector2 p{static_cast<float>(n[0]), static_cast<float>(n[1])};
        if (!onScreen(p)) return false;
        Tap(engine, p);
    } else if (name == "tapcell") {
        const engine::Vector2Int cell{static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1])};
        return tapAt(CellScreenPoint(cell), "cell " + std::to_string(cell.x) + "," + std::to_string(cell.y));
    } else if (name == "tapobject") {
        return tapAt(ObjectScreenPoint(command.text), "map object '" + command.text + "'");
    } else if (name == "tapui") {
        return tapAt(InterfaceScreenPoint(command.text), "interface element '" + command.text + "'");
    } else if (name == "drag") {
        const Vector2 from{static_cast<float>(n[0]), static_cast<float>(n[1])};
        const Vector2 to{static_cast<float>(n[2]), static_cast<float>(n[3])};
        // Both ends are checked before the finger goes down, so a refused drag sends no input at
        // all. Two points on the screen are enough, as the straight path between them stays on it
        // too.
        if (!onScreen(from) || !onScreen(to)) return false;
        Drag(engine, from, to, n[4]);
    } else if (name == "hold") {
        const Vector2 p{static_cast<float>(n[0]), static_cast<float>(n[1])};
        if (!onScreen(p)) return false;
        Hold(engine, p, n[2]);
    } else if (name == "pinch") {
        Pinch(engine, static_cast<float>(n[0]));
    } else if (name == "key") {
        const engine::KeyCode key = *KeyNamed(command.text);
        engine::InputSimulator::KeyDown(key);
        engine.RunFrames(1);
        engine::InputSimulator::KeyUp(key);
        engine.RunFrames(1);
    } else if (name == "pause" || name == "resume") {
        engine.SetPaused(name == "pause");
        // The change of state gets a frame of its own before the next command acts.
        engine.RunFrames(1);
    } else if (name == "screenshot") {
        if (!actions.screenshot) return error = "this runner cannot draw screenshots", false;
        return actions.screenshot(command.text, error);
    } else if (name == "summary") {
        // A runner without a summary action makes this a silent success, whereas a screenshot
        // without its action stops the script.
        if (actions.summary) actions.summary();
    } else if (name == "popup") {
        return OpenPopup(command.text, command.argument, error);
    } else if (name == "standin") {
        if (auto fault = engine::StandIns::ApplyLine(command.text, command.argument))
            return error = *fault, false;
    }
    return true;
}

// None when there is no build system, grid or map camera. A cell outside the view still gives a
// point, which tapAt then reports as off the screen.
std::optional<Vector2> SimulationScript::CellScreenPoint(engine::Vector2Int cell) {
    GridBuildSystem* build = GridBuildSystem::Instance();
    const engine::Grid* grid = build != nullptr ? build->gridLayout.Get() : nullptr;
    if (grid == nullptr) return std::nullopt;
    return ScreenPointOf(grid->GetCellCenterWorld(cell));
}

std::optional<Vector2> SimulationScript::ObjectScreenPoint(const std::string& id) {
    // The first standing object of the id that a finger can reach on the screen; else the first one at
    // all, so that the caller can say where it is.
    std::optional<Vector2> first;
    // Map objects are searched before bridges and order sources, so if an id were shared, the map
    // object would win even while off the screen.
    for (MapGridObject* object : engine::Engine::Current().FindObjectsOfType<MapGridObject>()) {
        if (object->id != id) continue;
        // A mineral stands while it is registered on its cell; a hidden earlier stage or one whose
        // harvest is under way is passed over.
        if (auto* mineral = dynamic_cast<Mineral*>(object)) {
            const MapManager* map = MapManager::Instance();
            if (map == nullptr || map->GetMineral(mineral->CurrentCellPos()) != mineral) continue;
        }
        // Where a finger finds it: the middle of its touch shape.
        const auto* shape = object->gameObject()->GetComponentInChildren<engine::Collider2D>();
        // An object without a touch shape is aimed at by its render position instead.
        const std::optional<Vector2> point =
            ScreenPointOf(shape != nullptr ? shape->bounds().center : object->GetRenderPosition());
        if (point && OnScreen(*point)) return point;
        if (!first) first = point;
    }
    if (first) return first;
    // The first bridge of the id decides, on the screen or not. Only a shape on the bridge's own
    // object counts here, with its transform's position as the fallback.
    for (Bridge* bridge : engine::Engine::Current().FindObjectsOfType<Bridge>()) {
        if (bridge->id != id) continue;
        if (auto* shape = bridge->gameObject()->GetComponent<engine::Collider2D>())
            return ScreenPointOf(shape->bounds().center);
        return ScreenPointOf(bridge->gameObject()->transform().position());
    }
    // An order source: the touch shape of the look it shows (present or away).
    for (OrderSourceObject* source : engine::Engine::Current().FindObjectsOfType<OrderSourceObject>()) {
        if (source->id != id) continue;
        // The loop returns at its first pass, so it means "the first shape, if there is one"; a
        // source with no shape is passed over and the search goes on.
        for (const auto* shape : source->gameObject()->GetComponentsInChildren<engine::Collider2D>())
            return ScreenPointOf(shape->bounds().center);
    }
    return std::nullopt;
}

// Gives the first match in the order the engine lists the elements, on the screen or not, so a
// longer path end is the way to tell elements of the same name apart.
std::optional<Vector2> SimulationScript::InterfaceScreenPoint(const std::string& pathEnd) {
    if (pathEnd.empty()) return std::nullopt;
    for (engine::RectTransform* rect : engine::Engine::Current().FindObjectsOfType<engine::RectTransform>()) {
        const std::string path = PathOf(rect->gameObject());
        // Matches whole names only: "Bag" fits "Root/PanelBot/Bag" but not "Root/HandBag", because
        // the character before the end must be a slash. The size test comes first, which keeps
        // that index from going below zero.
        const bool matches = path == pathEnd || (path.size() > pathEnd.size() && path.ends_with(pathEnd) &&
                                                 path[path.size() - pathEnd.size() - 1] == '/');
        if (!matches) continue;
        // Interface world space is screen pixels: the middle of the corners is the screen point.
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the centre wherever the pivot
        // sits: (100, 40) and (180, 100) give (140, 70). No camera takes part, so this works in
        // scenes without a map.
        const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        return middle.XY();
    }
    return std::nullopt;
}

} // namespace game
