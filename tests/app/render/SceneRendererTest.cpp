// Pixels of small scenes drawn offscreen: sorting order, canvases over the world, materials, hidden
// objects, tiles, placeholders, flips and rotation, fills, masks and group alpha.
#include "RenderFixture.h"

#include "app/render/Placeholder.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/world2d/Grid.h"
#include "engine/world2d/Material.h"
#include "engine/world2d/SortingGroup.h"
#include "engine/world2d/TileLayer.h"

using namespace engine;
using apptest::Near;
using game::Placeholder;

namespace {

// Every case runs twice: drawn through the renderer (the window) and with direct copies (screenshots).
class SceneRendererTest : public apptest::RenderFixture, public ::testing::WithParamInterface<bool> {
protected:
    SceneRendererTest() { directCopies_ = GetParam(); }

    SpritePtr White(float pixels) {
        if (!std::filesystem::exists(contentDir_ / "white.png"))
            WritePng("white.png", 8, 8, {{255, 255, 255, 255}});
        auto s = MakeSprite("white.png", pixels);
        s->size = {8, 8};
        s->pixelsPerUnit = 8 / (pixels / 100); // `pixels` screen pixels wide at this camera
        return s;
    }
    static GameObject* MakeCanvas() {
        auto* go = GameObject::Create("Canvas");
        go->AddComponent<Canvas>();
        go->AddComponent<GraphicRaycaster>();
        return go;
    }
    static RectTransform& MakeRect(const std::string& name, GameObject* parent, Vector2 centre,
                                   Vector2 size) {
        auto* go = GameObject::Create(name, parent);
        auto& rt = RectTransform::Of(go);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(centre - Vector2{kSize / 2.0f, kSize / 2.0f}); // from the screen's centre
        return rt;
    }
};

// The acceptance scene: a tile layer, two sprites in sorting order, a canvas with a button and a text.
TEST_P(SceneRendererTest, SmallSceneDrawsInOrderWithTheCanvasOnTop) {
    const Color background{0.1f, 0.1f, 0.3f};
    MakeCamera(background);

    auto* gridGo = GameObject::Create("Grid");
    gridGo->AddComponent<Grid>();
    auto* tilesGo = GameObject::Create("Ground", gridGo);
    auto* tiles = tilesGo->AddComponent<TileLayer>();
    tiles->sortingLayerName = "Background";
    auto grass = std::make_shared<Tile>(Tile{"grass", nullptr, Color::white()});
    tiles->SetTile({0, 0}, grass);
    tiles->SetTile({1, 1}, grass);

    // The later order covers the earlier whatever their creation order; both cover the tiles.
    MakeSpriteAt("front", {0.2f, 0.3f}, White(40), Color::green(), 1);
    MakeSpriteAt("back", {0.0f, 0.3f}, White(40), Color::red(), 0);
    MakeSpriteAt("greyed", {-0.6f, -0.6f}, White(40), Color{1, 0.2f, 0.1f})->material = Material::Grey();
    auto* hidden = MakeSpriteAt("hidden", {0.6f, -0.6f}, White(40), Color{1, 0, 1});
    hidden->gameObject()->SetActive(false);

    auto* canvas = MakeCanvas();
    auto& buttonRect = MakeRect("Button", canvas, {120, 150}, {30, 20});
    auto* buttonImage = buttonRect.gameObject()->AddComponent<Image>();
    buttonImage->color = Color{1, 1, 0};
    buttonRect.gameObject()->AddComponent<Button>();
    auto& label = MakeRect("Label", canvas, {100, 185}, {180, 30});
    auto* text = label.gameObject()->AddComponent<Text>();
    text->text = "Hello <b>island</b>";
    text->fontSize = 24;
    text->color = Color::white();

    Draw();

    // Tiles: the diamond of cell (0, 0) around (0, 0.25) in its placeholder colour; cell (1, 1) above it.
    EXPECT_TRUE(Near(AtWorld({-0.3f, 0.25f}), Placeholder::ColorFor("grass")));
    EXPECT_TRUE(Near(AtWorld({0.0f, 0.62f}), Placeholder::ColorFor("grass")));
    EXPECT_TRUE(Near(AtWorld({-0.45f, 0.05f}), background)) << "outside the diamond";
    // Sprites over the tiles, the later order on top where they overlap.
    EXPECT_TRUE(Near(AtWorld({-0.15f, 0.3f}), Color::red()));
    EXPECT_TRUE(Near(AtWorld({0.1f, 0.3f}), Color::green()));
    EXPECT_TRUE(Near(AtWorld({0.35f, 0.3f}), Color::green()));
    // The grey material draws the tint's luminance.
    const auto grey = AtWorld({-0.6f, -0.6f});
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_TRUE(Near(grey, Color{0.42f, 0.42f, 0.42f}, 4));
    // A hidden object draws nothing.
    EXPECT_TRUE(Near(AtWorld({0.6f, -0.6f}), background));
    // The button (screen 105..135 x 140..160) covers the green sprite.
    EXPECT_TRUE(Near(AtScreen(125, 145), Color{1, 1, 0}));
    // The text draws white pixels inside its rectangle and none outside.
    int lit = 0;
    for (int y = 170; y < 200; ++y) {
        for (int x = 10; x < 190; ++x) {
            const auto p = AtScreen(x, y);
            lit += p.r > 240 && p.g > 240 && p.b > 240 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 50);
    EXPECT_EQ(renderer_->stats().texts, 1);
    EXPECT_EQ(renderer_->stats().sprites, 3);
}

TEST_P(SceneRendererTest, SortingLayersGroupsAndDepthDecideWhatCovers) {
    MakeCamera();
    struct Case {
        const char* name;
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        bool aOnTop;
    };
    const std::vector<Case> cases{
        {"later layer wins over order", "Foreground", 0, 0, "Default", 50, 0, true},
        {"higher order on one layer", "Default", 2, 0, "Default", 1, 0, true},
        {"nearer z when order ties", "Default", 0, 1, "Default", 0, -1, false},
    };
    float x = -0.7f;
    for (const Case& c : cases) {
        auto* a = MakeSpriteAt(std::string(c.name) + " a", {x, 0}, White(20), Color::red());
        a->sortingLayerName = c.layerA;
        a->sortingOrder = c.orderA;
        a->transform().localPosition.z = c.zA;
        auto* b = MakeSpriteAt(std::string(c.name) + " b", {x, 0}, White(20), Color::blue());
        b->sortingLayerName = c.layerB;
        b->sortingOrder = c.orderB;
        b->transform().localPosition.z = c.zB;
        x += 0.5f;
    }
    // A sorting group draws its children as one piece at its own order.
    auto* group = GameObject::Create("group");
    group->AddComponent<SortingGroup>()->sortingOrder = 5;
    auto* inside = MakeSpriteAt("inside", {0.8f, 0}, White(20), Color::green(), -100);
    inside->gameObject()->SetParent(group);
    MakeSpriteAt("outside", {0.8f, 0}, White(20), Color::red(), 4);
    Draw();
    x = -0.7f;
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(AtWorld({x, 0}), c.aOnTop ? Color::red() : Color::blue())) << c.name;
        x += 0.5f;
    }
    EXPECT_TRUE(Near(AtWorld({0.8f, 0}), Color::green())) << "the group's order, not the child's";
}

TEST_P(SceneRendererTest, ArtFilesFlipsRotationAndPlaceholders) {
    MakeCamera();
    WritePng("Art/halves.png", 16, 8, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    auto halves = MakeSprite("Art/halves.png", 0);
    halves->size = {16, 8};
    halves->pixelsPerUnit = 16 / 0.4f; // 40 x 20 pixels on screen
    MakeSpriteAt("plain", {-0.5f, 0.5f}, halves, Color::white());
    MakeSpriteAt("flipped", {0.5f, 0.5f}, halves, Color::white())->flipX = true;
    // Half of the sheet by its region: the right (blue) half only.
    auto region = std::make_shared<Sprite>(*halves);
    region->address = "Art/halves.png[right]";
    region->texture = "Art/halves.png";
    region->rectPosition = {8, 0};
    region->size = {8, 8};
    MakeSpriteAt("region", {-0.5f, -0.5f}, region, Color::white());
    // Rotated a quarter turn: the red half is now at the bottom.
    MakeSpriteAt("turned", {0.5f, -0.5f}, halves, Color::white())->transform().localRotationZ = 90;
    // Art that is not there: a rounded shape in the address's colour.
    MakeSpriteAt("missing", {0, 0}, MakeSprite("Icons/b_01.png", 60), Color::white());
    Draw();

    EXPECT_TRUE(Near(AtWorld({-0.6f, 0.5f}), Color::red()));
    EXPECT_TRUE(Near(AtWorld({-0.4f, 0.5f}), Color::blue()));
    EXPECT_TRUE(Near(AtWorld({0.4f, 0.5f}), Color::blue())) << "flipped";
    EXPECT_TRUE(Near(AtWorld({0.6f, 0.5f}), Color::red())) << "flipped";
    EXPECT_TRUE(Near(AtWorld({-0.55f, -0.5f}), Color::blue())) << "region";
    EXPECT_TRUE(Near(AtWorld({-0.45f, -0.5f}), Color::blue())) << "region";
    EXPECT_TRUE(Near(AtWorld({0.5f, -0.6f}), Color::red())) << "turned";
    EXPECT_TRUE(Near(AtWorld({0.5f, -0.4f}), Color::blue())) << "turned";
    EXPECT_TRUE(Near(AtWorld({0.68f, -0.5f}), Color::black())) << "turned: nothing at the old corner";
    // Placeholder 60 px wide at the centre: fill colour above the label, empty beyond the rounded corner.
    EXPECT_TRUE(Near(AtWorld({0, 0.2f}), Placeholder::ColorFor("Icons/b_01.png")));
    EXPECT_TRUE(Near(AtWorld({-0.295f, 0.295f}), Color::black())) << "rounded corner";
}

TEST_P(SceneRendererTest, PlaceholderColourAndLabelFollowTheAddress) {
    EXPECT_EQ(Placeholder::ColorFor("Icons/b_01.png"), Placeholder::ColorFor("Icons/b_01.png"));
    EXPECT_NE(Placeholder::ColorFor("Icons/b_01.png"), Placeholder::ColorFor("Icons/b_02.png"));
    struct Case {
        const char* address;
        const char* label;
    };
    for (const Case& c : std::vector<Case>{{"Icons/b_01.png", "b_01"},
                                           {"sheet.png[house]", "house"},
                                           {"Buildings\\mill.png", "mill"},
                                           {"averyveryverylongname.png", "averyveryv"},
                                           {"Icons/caf\xc3\xa9_au_lait_x.png", "caf\xc3\xa9_au_la"},
                                           {".hidden", ".hidden"},
                                           {"", ""}}) {
        EXPECT_EQ(Placeholder::LabelFor(c.address), c.label) << c.address;
    }
}

TEST_P(SceneRendererTest, CanvasFillsMasksGroupsAndCameraCanvases) {
    MakeCamera();
    auto* canvas = MakeCanvas();
    // Radial fill of a quarter from the bottom, clockwise: the lower-left quadrant.
    auto& radialRect = MakeRect("radial", canvas, {50, 150}, {60, 60});
    auto* radial = radialRect.gameObject()->AddComponent<Image>();
    radial->sprite = White(8);
    radial->type = Image::Type::Filled;
    radial->fillMethod = Image::FillMethod::Radial360;
    radial->fillOrigin = 0;
    radial->SetFillAmount(0.25f);
    // Horizontal fill of a half from the left.
    auto& barRect = MakeRect("bar", canvas, {150, 150}, {60, 20});
    auto* bar = barRect.gameObject()->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    bar->color = Color::green();
    // A mask cuts a large image down to its own rectangle.
    auto& maskRect = MakeRect("mask", canvas, {50, 50}, {40, 40});
    maskRect.gameObject()->AddComponent<RectMask2D>();
    auto* masked = GameObject::Create("masked", maskRect.gameObject());
    RectTransform::Of(masked).SetSizeDelta({120, 120});
    masked->AddComponent<Image>()->color = Color::red();
    // A tiled picture repeats at its pixel size: 16 x 8 halves over 40 x 8 show red, blue, red, blue, red.
    WritePng("Art/tile.png", 16, 8, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    auto tileSprite = MakeSprite("Art/tile.png", 0);
    tileSprite->size = {16, 8};
    auto& tiledRect = MakeRect("tiled", canvas, {120, 100}, {40, 8});
    auto* tiled = tiledRect.gameObject()->AddComponent<Image>();
    tiled->sprite = tileSprite;
    tiled->type = Image::Type::Tiled;
    // A group at alpha 0 hides its branch.
    auto& groupRect = MakeRect("group", canvas, {150, 50}, {40, 40});
    groupRect.gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    auto* faded = GameObject::Create("faded", groupRect.gameObject());
    RectTransform::Of(faded).SetSizeDelta({40, 40});
    faded->AddComponent<Image>()->color = Color::red();
    Draw();

    EXPECT_TRUE(Near(AtScreen(35, 135), Color::white())) << "lower-left quadrant filled";
    EXPECT_TRUE(Near(AtScreen(65, 165), Color::black())) << "upper-right quadrant empty";
    EXPECT_TRUE(Near(AtScreen(65, 135), Color::black())) << "lower-right quadrant empty";
    EXPECT_TRUE(Near(AtScreen(125, 150), Color::green()));
    EXPECT_TRUE(Near(AtScreen(175, 150), Color::black()));
    EXPECT_TRUE(Near(AtScreen(50, 50), Color::red()));
    EXPECT_TRUE(Near(AtScreen(50, 80), Color::black())) << "clipped by the mask";
    EXPECT_TRUE(Near(AtScreen(5, 50), Color::black())) << "clipped by the mask";
    EXPECT_TRUE(Near(AtScreen(150, 50), Color::black())) << "group alpha 0";
    const int tiledAt[5] = {102, 110, 118, 126, 134};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Near(AtScreen(tiledAt[i], 100), i % 2 == 0 ? Color::red() : Color::blue()))
            << "tile column " << i;
    }
    EXPECT_TRUE(Near(AtScreen(141, 100), Color::black())) << "the tiled rectangle ends at 140";
}

TEST_P(SceneRendererTest, OverlayCanvasesDrawOverCameraCanvasesAndHigherOrdersOnTop) {
    MakeCamera();
    struct Layer {
        const char* name;
        RenderMode mode;
        int order;
        Color color;
    };
    // Creation order is the reverse of the expected drawing order.
    const std::vector<Layer> layers{{"overlay high", RenderMode::ScreenSpaceOverlay, 2, Color::green()},
                                    {"overlay low", RenderMode::ScreenSpaceOverlay, 1, Color::blue()},
                                    {"camera", RenderMode::ScreenSpaceCamera, 9, Color::red()}};
    float width = 40;
    for (const Layer& l : layers) {
        auto* go = GameObject::Create(l.name);
        auto* c = go->AddComponent<Canvas>();
        c->renderMode = l.mode;
        c->sortingOrder = l.order;
        MakeRect("piece", go, {100, 100}, {width, width}).gameObject()->AddComponent<Image>()->color =
            l.color;
        width += 40; // each lower one larger, so its rim shows
    }
    Draw();
    EXPECT_TRUE(Near(AtScreen(100, 100), Color::green()));
    EXPECT_TRUE(Near(AtScreen(100, 125), Color::blue()));
    EXPECT_TRUE(Near(AtScreen(100, 155), Color::red()));
}

TEST_P(SceneRendererTest, CamerasDrawInDepthOrderAndRespectCullingMasks) {
    Camera* back = MakeCamera(Color{0.2f, 0.2f, 0.2f});
    back->depth = -1;
    auto* frontGo = GameObject::Create("Front Camera");
    frontGo->transform().localPosition = {10, 0, -10}; // looks at another place of the world
    auto* front = frontGo->AddComponent<Camera>();
    front->orthographicSize = 1;
    front->depth = 1;
    front->backgroundColor = Color::white(); // only the deepest camera clears
    front->cullingMask = 1 << 3;
    auto* seen = MakeSpriteAt("seen", {10.5f, 0}, White(20), Color::blue());
    seen->gameObject()->SetLayer(3);
    MakeSpriteAt("culled", {9.5f, 0}, White(20), Color::red());
    MakeSpriteAt("near", {0, 0}, White(20), Color::green());
    Draw();
    EXPECT_TRUE(Near(AtWorld({0, 0}), Color::green()));
    EXPECT_TRUE(Near(AtWorld({0.5f, 0}), Color::blue())) << "the front camera's view over the back one's";
    EXPECT_TRUE(Near(AtWorld({-0.5f, 0}), Color{0.2f, 0.2f, 0.2f})) << "culled by the front camera's mask";
    EXPECT_EQ(renderer_->stats().cameras, 2);
}

TEST_P(SceneRendererTest, SkeletonsAndParticleEffectsShowAsMarkersWhilePlaying) {
    MakeCamera();
    auto data = std::make_shared<SkeletonData>();
    data->name = "hero";
    data->animations = {AnimationData{"Walk", 1.0, {}}};
    data->boundsX = -0.25f;
    data->boundsY = 0;
    data->boundsWidth = 0.5f;
    data->boundsHeight = 0.5f;
    auto* heroGo = GameObject::Create("hero");
    heroGo->transform().localPosition = {-0.5f, 0, 0};
    auto* hero = heroGo->AddComponent<SkeletonAnimation>();
    hero->Initialize(data);
    hero->animationState().SetAnimation(0, "Walk", true);
    auto* hiddenGo = GameObject::Create("switched off");
    hiddenGo->transform().localPosition = {-0.5f, -0.8f, 0};
    auto* hidden = hiddenGo->AddComponent<SkeletonAnimation>();
    hidden->Initialize(data);
    hidden->SetRendererEnabled(false);

    auto* sparkGo = GameObject::Create("sparks");
    sparkGo->transform().localPosition = {0.5f, 0, 0};
    auto* sparks = sparkGo->AddComponent<ParticleSystem>();
    sparks->looping = true;
    auto* doneGo = GameObject::Create("done");
    doneGo->transform().localPosition = {0.5f, -0.7f, 0};
    doneGo->AddComponent<ParticleSystem>()->Clear();
    Frames(30);
    Draw();

    // The skeleton's extent in the colour of its name, with the animation's progress along its foot.
    EXPECT_TRUE(Near(AtWorld({-0.5f, 0.4f}), Placeholder::ColorFor("Skeletons/hero")));
    EXPECT_TRUE(Near(AtWorld({-0.5f, -0.8f + 0.4f}), Color::black())) << "drawing switched off";
    int lit = 0;
    for (int x = 110; x < 190; ++x) {
        for (int y = 60; y < 140; ++y)
            lit += AtScreen(x, y).r + AtScreen(x, y).g + AtScreen(x, y).b > 0 ? 1 : 0;
    }
    EXPECT_GT(lit, 8 * 20) << "eight dots around the playing effect";
    for (int x = 110; x < 190; ++x) {
        for (int y = 0; y < 60; ++y)
            ASSERT_TRUE(Near(AtScreen(x, y), Color::black())) << "an effect that is not playing";
    }
    EXPECT_EQ(renderer_->stats().markers, 2);
}

INSTANTIATE_TEST_SUITE_P(Drawing, SceneRendererTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "DirectCopies" : "Renderer"; });

} // namespace
