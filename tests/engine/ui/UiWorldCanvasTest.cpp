// Canvases in the world: placed by their own transform in world units, sorted with the map object they
// stand on, taking touches through the camera in front of the shapes behind them and behind the screen
// interface, and costing the canvas pass nothing while no camera sees them.
#include "UiFixture.h"

#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/ContactListener2D.h"
#include "engine/world2d/RenderWorld.h"
#include "engine/world2d/SortKey.h"
#include "engine/world2d/SortingGroup.h"
#include "engine/world2d/SpriteRenderer.h"

#include <string>
#include <vector>

namespace uitest {

namespace {

struct ShapeLog : Component, ShapePointerListener {
    void OnMouseUpAsButton() override { ++taps; }
    int taps = 0;
};

class UiWorldCanvasTest : public UiFixture {
protected:
    UiWorldCanvasTest() {
        auto* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().localPosition = {0, 0, -10};
        camera = cameraObject->AddComponent<Camera>();
        camera->orthographicSize = 5;
        // Higher on the screen is farther, as on the island.
        Engine::Current().Service<RenderWorld>().sortAxis = {0, 1, 0};
    }

    // A map object: a sorting group at `at` with a picture and a touch shape of `size` world units.
    GameObject* MakeObject(const std::string& name, Vector2 at, float size) {
        auto* root = GameObject::Create(name);
        root->transform().localPosition = {at.x, at.y, 0};
        root->AddComponent<SortingGroup>()->sortingLayerName = "Midground";
        auto* picture = GameObject::Create("Picture", root);
        auto* sprite = picture->AddComponent<SpriteRenderer>();
        sprite->sortingLayerName = "Midground";
        sprite->sortingOrder = 100;
        root->AddComponent<BoxCollider2D>()->SetSize({size, size});
        root->AddComponent<ShapeLog>();
        return root;
    }

    // A world canvas under `parent`, 100 canvas units to the world unit, `size` canvas units across.
    static GameObject* MakeWorldCanvas(GameObject* parent, Vector2 at, Vector2 size) {
        auto* go = GameObject::Create("WorldCanvas", parent);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        canvas->sortingLayerName = "Midground";
        canvas->sortingOrder = 500;
        go->AddComponent<GraphicRaycaster>();
        RectTransform::Of(go).SetSizeDelta(size);
        go->transform().localPosition = {at.x, at.y, 0};
        go->transform().localScale = {0.01f, 0.01f, 1};
        return go;
    }

    Vector2 ScreenOf(Vector2 world) const {
        const Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }

    Camera* camera = nullptr;
};

TEST_F(UiWorldCanvasTest, ItsRectangleIsItsOwnSizeWhereItsTransformPutsIt) {
    auto* building = MakeObject("building", {2, 1}, 1);
    GameObject* canvas = MakeWorldCanvas(building, {0, 1}, {200, 100});
    Frames(1);
    const Rect world = RectTransform::Of(canvas).WorldRect();
    EXPECT_NEAR(world.x, 1.0f, 1e-4f);
    EXPECT_NEAR(world.y, 1.5f, 1e-4f);
    EXPECT_NEAR(world.width, 2.0f, 1e-4f);
    EXPECT_NEAR(world.height, 1.0f, 1e-4f);
    // Moving the building carries the canvas: it is not laid over the screen.
    building->transform().localPosition = {-1, 0, 0};
    Frames(1);
    EXPECT_NEAR(RectTransform::Of(canvas).WorldRect().x, -2.0f, 1e-4f);
    EXPECT_TRUE(CanvasUpdateService::Current().GraphicsInDrawOrder().empty())
        << "world canvases are the world's pieces, not the screen's";
}

TEST_F(UiWorldCanvasTest, SortsWithTheBuildingItStandsOn) {
    auto* building = MakeObject("building", {0, 0}, 1);
    auto* behind = MakeObject("behind", {0, 1}, 1);
    auto* front = MakeObject("front", {0, -1}, 1);
    GameObject* canvas = MakeWorldCanvas(building, {0, 1}, {100, 50});
    const SortKey key = SortKey::ForPiece(*canvas, "Midground", 500);
    const auto picture = [](GameObject* o) {
        return SortKey::ForRenderer(*o->FindChild("Picture")->GetComponent<SpriteRenderer>());
    };
    EXPECT_TRUE(SortKey::InFront(key, picture(building))) << "over its own building";
    EXPECT_TRUE(SortKey::InFront(key, picture(behind))) << "over the objects behind the building";
    EXPECT_TRUE(SortKey::InFront(picture(front), key)) << "under the objects in front of the building";
}

TEST_F(UiWorldCanvasTest, ATapOnItsButtonReachesTheButtonNotTheGroundNorWhatIsBehind) {
    auto* ground = MakeObject("ground", {0, 0}, 8);
    ground->GetComponent<SortingGroup>()->sortingLayerName = "Background";
    auto* building = MakeObject("building", {0, 0}, 1);
    GameObject* canvas = MakeWorldCanvas(building, {0, 1}, {100, 50});
    int clicks = 0;
    MakeButton("gem", canvas, {0, 0}, {100, 50}, &clicks);
    Frames(1);

    Tap(ScreenOf({0.2f, 1.1f}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ground->GetComponent<ShapeLog>()->taps, 0);
    EXPECT_EQ(building->GetComponent<ShapeLog>()->taps, 0);

    // A screen canvas over the same point takes it first.
    auto* overlay = MakeCanvas("overlay");
    int overlayClicks = 0;
    MakeButton("panel", overlay, ScreenOf({0.2f, 1.1f}) - Vector2{400, 300}, {40, 40}, &overlayClicks);
    Frames(1);
    Tap(ScreenOf({0.2f, 1.1f}));
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(clicks, 1);
    overlay->SetActive(false);
    Frames(1);

    // An object standing in front of the building (lower on the screen) covers the button where its
    // shape reaches over it.
    auto* front = MakeObject("front", {0.4f, -0.2f}, 1);
    front->GetComponent<BoxCollider2D>()->SetSize({0.6f, 2.4f}); // x 0.1 .. 0.7, y -1.4 .. 1
    Frames(1);
    Tap(ScreenOf({0.4f, 0.9f}));
    EXPECT_EQ(clicks, 1) << "covered there";
    EXPECT_EQ(front->GetComponent<ShapeLog>()->taps, 1);
    Tap(ScreenOf({-0.3f, 1.1f}));
    EXPECT_EQ(clicks, 2) << "uncovered part of the same button";
}

TEST_F(UiWorldCanvasTest, ASliderFollowsTheFingerThroughTheCameraAtAnyZoom) {
    auto* building = MakeObject("building", {1, 0}, 1);
    GameObject* canvas = MakeWorldCanvas(building, {0, 1}, {200, 20}); // x 0 .. 2 in the world
    canvas->AddComponent<Image>();
    auto* slider = canvas->AddComponent<Slider>();
    auto& fill = RectTransform::Of(GameObject::Create("fill", canvas));
    fill.Stretch();
    slider->fillRect = &fill;
    slider->SetMaxValue(10);
    struct Case {
        float halfHeight;
        float worldX;
        float value;
    };
    for (const Case c : {Case{5, 1.5f, 7.5f}, Case{2, 0.5f, 2.5f}, Case{8, 1.9f, 9.5f}}) {
        camera->orthographicSize = c.halfHeight;
        Frames(1);
        Tap(ScreenOf({c.worldX, 1}));
        EXPECT_NEAR(slider->value(), c.value, 1e-3f) << "half-height " << c.halfHeight << ", x " << c.worldX;
    }
}

TEST_F(UiWorldCanvasTest, ACanvasOffScreenCostsNothingInTheCanvasPass) {
    auto* building = MakeObject("building", {30, 0}, 1);
    GameObject* canvas = MakeWorldCanvas(building, {0, 1}, {200, 60});
    auto& rt = RectTransform::Of(GameObject::Create("Time", canvas));
    auto* text = rt.gameObject()->AddComponent<Text>();
    text->text = "10s";
    auto* fitter = rt.gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    camera->transform().localPosition = {30, 0, -10};
    Frames(2);
    auto& pass = CanvasUpdateService::Current();
    const float shortWidth = rt.rect().width;

    // The camera looks elsewhere (its view spans x -6.7 .. 6.7): a changed text waits, still marked.
    camera->transform().localPosition = {0, 0, -10};
    Frames(1);
    text->text = "9s countdown";
    Frames(1);
    EXPECT_EQ(pass.lastPass().layoutControllersRun, 0);
    EXPECT_EQ(pass.lastPass().branchesResolved, 0);
    EXPECT_EQ(pass.lastPass().waitingOffScreen, 1);
    EXPECT_EQ(rt.rect().width, shortWidth);

    // Seen again: the kept work is done before the frame is drawn.
    camera->transform().localPosition = {30, 0, -10};
    Frames(1);
    EXPECT_EQ(pass.lastPass().waitingOffScreen, 0);
    const float longWidth = rt.rect().width;
    EXPECT_GT(longWidth, shortWidth) << "laid out for its new text";

    // In view a change is laid out in its own frame.
    text->text = "8s";
    Frames(1);
    EXPECT_LT(rt.rect().width, longWidth);
}

} // namespace

} // namespace uitest
