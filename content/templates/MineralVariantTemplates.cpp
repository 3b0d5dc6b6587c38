// The mineral variants' and placed bombs' templates: the variant's component with its template values on
// the look every map object shares, and a bomb's picture under the holder that lifts it while placed.
#include "content/templates/MineralVariantTemplates.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/SpriteLibrary.h"
#include "engine/world2d/SpriteRenderer.h"
#include "objects/bombs/Bomb.h"
#include "objects/minerals/MineralBomb.h"
#include "objects/minerals/MineralChest.h"
#include "objects/minerals/MineralSupply.h"
#include "objects/minerals/MineralSupplyManual.h"
#include "world/harvest/HarvestMineralUI.h"

#include <functional>
#include <map>

namespace game {

namespace {

using AddVariant = std::function<Mineral*(engine::GameObject*)>;

// A row of the table below. The size serves two readers, the layout entry that
// FindMineralVariantTemplate returns and the area BuildVariant gives the object, so both agree on
// the cells a variant takes.
struct Variant {
    engine::Vector2Int size;
    // Adds the concrete component to the root and sets the values that tell one variant of a class
    // from another; it answers the base pointer, so BuildVariant can fill what all minerals share.
    AddVariant add;
};

// One table for the lookup and for the registration, built on the first call and kept to the
// program's end, so a variant found for the layout is also one whose template gets registered.
const std::map<std::string, Variant>& Variants() {
    // The key does more than find the row: "r_007" becomes the template's id, the root object's
    // name, the mineral's id and the picture "Minerals/r_007.png". Renaming a key therefore means
    // renaming the picture too.
    static const std::map<std::string, Variant> variants = {
        // The three chest kinds.
        {"r_002", {{1, 1}, [](engine::GameObject* root) { return root->AddComponent<MineralChest>(); }}},
        {"r_003", {{1, 1}, [](engine::GameObject* root) { return root->AddComponent<MineralChest>(); }}},
        {"r_004", {{1, 1}, [](engine::GameObject* root) { return root->AddComponent<MineralChest>(); }}},
        // Bomb minerals, each with the energy pack that sets its blast.
        {"r_007",
         {{1, 1},
          [](engine::GameObject* root) {
              auto* bomb = root->AddComponent<MineralBomb>();
              bomb->packId = "bomb_1";
              return bomb;
          }}},
        {"r_008",
         {{1, 1},
          [](engine::GameObject* root) {
              auto* bomb = root->AddComponent<MineralBomb>();
              bomb->packId = "bomb_2";
              return bomb;
          }}},
        {"r_009", {{1, 1}, [](engine::GameObject* root) { return root->AddComponent<MineralSupply>(); }}},
        // The offer: three axes at a fifth off.
        {"r_012",
         {{1, 1},
          [](engine::GameObject* root) {
              auto* offer = root->AddComponent<MineralSupplyManual>();
              offer->sale = 20;
              offer->rewardId = "t_01";
              offer->amount = 3;
              return offer;
          }}},
    };
    return variants;
}

// These ids stand outside Variants(), so FindMineralVariantTemplate answers none for them. Each
// also names its picture: "bomb_1" loads "Bombs/bomb_1.png".
constexpr const char* kPlacedBombs[] = {"bomb_1", "bomb_2"};

// A small picture over the variant: the tool of a supply, the item of an offer.
engine::SpriteRenderer* AddIcon(engine::GameObject* root, float height) {
    // The icon gets an object of its own under the root, so the 0.4 scale shrinks it alone. The
    // renderer goes back without a sprite; BuildVariant only stores it in the component's field.
    auto* holder = engine::GameObject::Create("Icon", root);
    holder->transform().localPosition = {0, height, 0};
    holder->transform().localScale = {0.4f, 0.4f, 1};
    auto* icon = holder->AddComponent<engine::SpriteRenderer>();
    icon->sortingLayerName = "Midground";
    icon->sortingOrder = 5;
    return icon;
}

// The component comes first because the shared look is built for a mineral that already exists;
// the look answers the picture's renderer, and the extras of the concrete class hang on that or on
// the root.
engine::GameObject* BuildVariant(const std::string& id, const Variant& variant, engine::GameObject* parent) {
    auto* root = engine::GameObject::Create(id, parent);
    Mineral* mineral = variant.add(root);
    mineral->id = id;
    mineral->area.size = variant.size;
    // A chest is opened from its panel: it has no harvest bubble.
    const bool chest = dynamic_cast<MineralChest*>(mineral) != nullptr;
    engine::SpriteRenderer* picture =
        BuildMapObjectLook(root, mineral, variant.size, "Minerals/" + id + ".png", !chest);
    // The concrete class picks the extras: a bomb mineral gets an animator, a supply or an offer
    // an icon at height 0.9. A chest matches none of the three and keeps the plain look.
    if (auto* bomb = dynamic_cast<MineralBomb*>(mineral)) {
        // The animator sits on the picture's object, not on the root that carries the
        // collider-side and mineral components.
        auto* machine = picture->gameObject()->AddComponent<engine::Animator>();
        machine->controllerName = "bomb";
        bomb->animator = machine;
    } else if (auto* supply = dynamic_cast<MineralSupply*>(mineral)) {
        supply->iconTool = AddIcon(root, 0.9f);
    } else if (auto* offer = dynamic_cast<MineralSupplyManual*>(mineral)) {
        offer->icon = AddIcon(root, 0.9f);
    }
    DrawAsOnePiece(root);
    return root;
}

// The nesting is root, Avatar, Sprite. Moving the Avatar holder moves the picture alone, while the
// root with the bomb component and the press shape stays on its cell.
engine::GameObject* BuildPlacedBomb(const std::string& id, engine::GameObject* parent) {
    auto* root = engine::GameObject::Create(id, parent);
    auto* bomb = root->AddComponent<Bomb>();
    bomb->id = id;
    bomb->area.size = {1, 1};
    auto* holder = engine::GameObject::Create("Avatar", root);
    bomb->avatarHolder = holder;
    auto* picture = engine::GameObject::Create("Sprite", holder);
    picture->transform().localPosition = {0, 0.5f, 0};
    auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::SpriteLibrary::Current().Load("Bombs/" + id + ".png");
    renderer->sortingLayerName = "Midground";
    // Where its press handlers listen: on the root, over the picture.
    auto* shape = root->AddComponent<engine::BoxCollider2D>();
    shape->SetSize({1, 1});
    // Raised by half its height, the 1 by 1 shape runs from 0 to 1 above the root, matching the
    // picture, which is raised by the same 0.5.
    shape->SetOffset({0, 0.5f});
    DrawAsOnePiece(root);
    return root;
}

} // namespace

std::optional<MapTemplate> FindMineralVariantTemplate(const std::string& id) {
    const auto& variants = Variants();
    auto it = variants.find(id);
    if (it == variants.end()) return std::nullopt;
    return MapTemplate{MapObjectKind::Mineral, it->second.size};
}

void RegisterMineralVariantTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    // Each builder keeps its own copies of the id and the row, so it can run whenever the engine
    // asks for the template, long after this loop's references have ended.
    for (const auto& [id, variant] : Variants())
        engine.RegisterTemplate(id, [id = id, variant = variant](engine::GameObject* parent) {
            return BuildVariant(id, variant, parent);
        });
    for (const char* id : kPlacedBombs)
        engine.RegisterTemplate(
            id, [id = std::string(id)](engine::GameObject* parent) { return BuildPlacedBomb(id, parent); });
}

} // namespace game
