// The workers' scene objects and the ground-tap effect.
#include "content/templates/CharacterTemplates.h"

#include "core/input/MouseEventSender.h"
#include "core/pool/AnimatorSkeletonController.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/SpriteLibrary.h"
#include "engine/world2d/SpriteRenderer.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterGrayson.h"
#include "world/characters/CharacterSupporting.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

namespace {
// One skeleton serves all the characters built here; only the skin chosen by CharacterSkin() tells
// them apart.
constexpr const char* WORKER_SKELETON = "worker";
constexpr const char* TOUCH_CLIP = "Audio/sfx_touch.wav";
// The drawn worker's extent (its skeleton's bounds): 0.8 wide, 1.0 high, its feet 0.1 below its position.
constexpr float FIGURE_WIDTH = 0.8f;
constexpr float FIGURE_HEIGHT = 1.0f;
constexpr float FIGURE_FOOT = 0.1f;
// The position is the character's number: CharacterSkin() indexes this list with the same value
// that BuildCharacter() casts to CharacterName. Reordering the names would give characters each
// other's looks.
constexpr std::array<const char*, 6> kNames = {"karl", "lara", "franklin", "robert", "cupid", "edwin"};

const char* PictureName(int name) {
    const std::string_view skin = CharacterSkin(name);
    // data() can be used as a C string here because the skins are views of whole string literals,
    // which end in a zero.
    return skin.empty() ? "worker" : skin.data();
}

// The variant is matched exactly, case included. An unknown one is logged and still yields a plain
// worker, so a wrong layout entry does not leave the map without its character; an empty one is
// the normal worker and logs nothing.
Character* AddKind(engine::GameObject* object, const std::string& variant) {
    if (variant == "Grayson") return object->AddComponent<CharacterGrayson>();
    if (variant == "Supporting") return object->AddComponent<CharacterSupporting>();
    if (!variant.empty()) engine::Log::Error("no character kind \"" + variant + "\"; a worker stands in");
    return object->AddComponent<Character>();
}

engine::GameObject* BuildTapEffect(engine::GameObject* parent) {
    auto* root = engine::GameObject::Create(FX_TAP_TEMPLATE, parent);
    auto* particles = root->AddComponent<engine::ParticleSystem>();
    particles->duration = 0.5;
    auto* renderer = root->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::SpriteLibrary::Current().Load("Effects/fx_tap.png");
    renderer->sortingLayerName = "Foreground";
    root->transform().localScale = {0.6f, 0.6f, 1};
    return root;
}
} // namespace

// Both ends are checked before the cast to an unsigned index, so -1 and 6 give the empty skin,
// while 0 gives "karl" and 5 "edwin".
std::string_view CharacterSkin(int name) {
    return name >= 0 && name < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(name)] : "";
}

Character* BuildCharacter(const MapCharacterLayout& entry, engine::GameObject* parent,
                          engine::Vector3 position) {
    auto* object = engine::GameObject::Create("Character_" + std::string(PictureName(entry.name)), parent);
    object->transform().SetPosition(position);
    // The kind's component sits on the root object, while the drawing, animation and touch shape
    // go on the "Figure" child, so the figure can shift without moving the character.
    Character* character = AddKind(object, entry.variant);
    character->characterName = static_cast<CharacterName>(entry.name);
    character->walkSpeed = 2.0f;
    character->runSpeed = 4.0f;
    character->touchClip = engine::AudioClipLibrary::Current().Load(TOUCH_CLIP);

    // The drawn worker in the character's own skin: its frames follow the state the figure's machine plays.
    auto* figure = engine::GameObject::Create("Figure", object);
    auto* skeleton = figure->AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonName = WORKER_SKELETON;
    skeleton->initialSkin = CharacterSkin(entry.name);
    skeleton->sortingLayerName = "Midground";
    auto* machine = figure->AddComponent<engine::Animator>();
    machine->controllerName = "character";
    // The character drives its figure through this controller, which shares the child object with
    // the skeleton and the state machine.
    character->anim = figure->AddComponent<AnimatorSkeletonController>();

    // The worker's touch shape over the drawn figure (it follows the figure's working offset): a tap on it
    // is the worker's own, not a walk to open ground.
    auto* shape = figure->AddComponent<engine::BoxCollider2D>();
    shape->SetSize({FIGURE_WIDTH, FIGURE_HEIGHT});
    // Half the height less the foot gives a centre at 0.4, so the box runs from -0.1 to 0.9, from
    // the feet to the top of the head.
    shape->SetOffset({0, FIGURE_HEIGHT / 2 - FIGURE_FOOT});
    // The handler keeps only a weak reference, so a tap that arrives after the worker is gone is
    // ignored.
    engine::WeakRef<Character> touched(character);
    figure->AddComponent<MouseEventSender>()->onMouseUpAsButton = [touched] {
        if (Character* worker = touched.Get()) worker->OnTouch();
    };
    return character;
}

// Must run before anything asks the engine for the tap effect by its template name.
void RegisterCharacterTemplates() {
    engine::Engine::Current().RegisterTemplate(FX_TAP_TEMPLATE, BuildTapEffect);
}

} // namespace game
