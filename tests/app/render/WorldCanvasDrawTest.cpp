// World canvases drawn by the world's camera: among the map's pieces in the order of their layer and
// sorting group, scaled with the camera's zoom, and not drawn off the camera's view.
#include "RenderFixture.h"

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/RenderWorld.h"
#include "engine/world2d/SortingGroup.h"

using namespace engine;
using apptest::Near;

namespace {

// Every case runs twice: drawn through the renderer (the window) and with direct copies (screenshots).
class WorldCanvasDrawTest : public apptest::RenderFixture, public ::testing::WithParamInterface<bool> {
protected:
    WorldCanvasDrawTest() {
        directCopies_ = GetParam();
        WritePng("white.png", 8, 8, {{255, 255, 255, 255}});
        // Higher on the screen is farther, as on the island.
        Engine::Current().Service<RenderWorld>().sortAxis = {0, 1, 0};
    }

    // A map object: a sorting group at `at` with a square picture `pixels` wide at the fixture's zoom.
    GameObject* MakeObject(const std::string& name, Vector2 at, float pixels, Color colour) {
        auto* root = GameObject::Create(name);
        root->transform().localPosition = {at.x, at.y, 0};
        root->AddComponent<SortingGroup>()->sortingLayerName = "Midground";
        auto s = MakeSprite("white.png", pixels);
        s->size = {8, 8};
        s->pixelsPerUnit = 8 / (pixels / 100);
        SpriteRenderer* picture = MakeSpriteAt(name + " picture", {0, 0}, s, colour, 100);
        picture->sortingLayerName = "Midground";
        picture->gameObject()->SetParent(root, false);
        return root;
    }

    // A world canvas on `parent` with one image, 100 canvas units to the world unit.
    static GameObject* MakeWorldCanvas(GameObject* parent, Vector2 at, Vector2 size, Color colour) {
        auto* go = GameObject::Create("WorldCanvas", parent);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        canvas->sortingLayerName = "Midground";
        canvas->sortingOrder = 500;
        go->AddComponent<GraphicRaycaster>();
        RectTransform::Of(go).SetSizeDelta(size);
        go->transform().localPosition = {at.x, at.y, 0};
        go->transform().localScale = {0.01f, 0.01f, 1};
        go->AddComponent<Image>()->color = colour;
        return go;
    }

    // The rows of the picture that hold white text pixels inside the columns x0..x1.
    int LitRows(int x0, int x1) const {
        int rows = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = x0; x < x1; ++x) {
                const auto p = AtScreen(x, y);
                if (p.r > 200 && p.g > 200 && p.b > 200) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }
};

TEST_P(WorldCanvasDrawTest, SortsInFrontOfWhatIsBehindItsBuildingAndBehindWhatIsInFront) {
    MakeCamera();
    // The building at the origin, a wall behind it (higher) and a crate in front (lower); the canvas
    // over the building reaches over both.
    GameObject* building = MakeObject("building", {0, 0}, 40, Color::red());
    MakeObject("wall", {-0.4f, 0.25f}, 60, Color::blue());
    MakeObject("crate", {0.4f, -0.25f}, 60, Color::green());
    MakeWorldCanvas(building, {0, 0}, {120, 20}, Color{1, 1, 0});
    Draw();
    EXPECT_TRUE(Near(AtWorld({-0.5f, 0.0f}), Color{1, 1, 0})) << "over the wall behind";
    EXPECT_TRUE(Near(AtWorld({0.0f, 0.0f}), Color{1, 1, 0})) << "over its own building";
    EXPECT_TRUE(Near(AtWorld({0.5f, 0.0f}), Color::green())) << "under the crate in front";
    EXPECT_TRUE(Near(AtWorld({0.0f, -0.15f}), Color::red())) << "only its own rectangle";
}

TEST_P(WorldCanvasDrawTest, TextsScaleWithTheCameraAndCanvasesOffItsViewAreNotDrawn) {
    Camera* camera = MakeCamera();
    GameObject* building = MakeObject("building", {0, -0.5f}, 20, Color::red());
    GameObject* canvas = MakeWorldCanvas(building, {0, 0.5f}, {150, 40}, Color{0, 0, 0, 0});
    auto& rt = RectTransform::Of(GameObject::Create("Time", canvas));
    rt.SetSizeDelta({150, 40});
    auto* text = rt.gameObject()->AddComponent<Text>();
    text->text = "12m 30s";
    text->fontSize = 24;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::white();

    Draw();
    EXPECT_EQ(renderer_->stats().texts, 1);
    const int near = LitRows(0, kSize);
    EXPECT_GT(near, 8) << "24 canvas units at 100 pixels to the world unit";
    // Zoomed out to half the size: the text is drawn half as tall, as its building is.
    camera->orthographicSize = 2;
    Draw();
    const int far = LitRows(0, kSize);
    EXPECT_NEAR(static_cast<float>(far), near / 2.0f, 2.0f);

    // Off the view the canvas is not drawn at all.
    camera->orthographicSize = 1;
    building->transform().localPosition = {5, 0, 0};
    Draw();
    EXPECT_EQ(renderer_->stats().texts, 0);
    EXPECT_EQ(renderer_->stats().graphics, 0);
}

INSTANTIATE_TEST_SUITE_P(Drawing, WorldCanvasDrawTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "DirectCopies" : "Renderer"; });

} // namespace
