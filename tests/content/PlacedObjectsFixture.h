// Island 1 with its curtain open, for the objects the player places: a placement as the build menu makes it
// (created, put on a cell, confirmed on the move bar), the screen points of cells and interface elements,
// finger helpers, and a recorder of the bus's messages.
#pragma once

#include "IslandFixture.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/world2d/Camera.h"
#include "objects/moveable/MoveableObject.h"
#include "ui/framework/Notify.h"
#include "ui/panels/MoveObjectUI.h"
#include "world/camera/CameraController.h"
#include "world/grid/GridBuildSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace testsupport {

using namespace game;

// Every message of the listened types, in order.
class MessageRecorder : public IMessageHandle {
public:
    void Handle(const Message& message) override { seen.push_back(message); }
    int Count(ZelMessageType type) const {
        int n = 0;
        for (const Message& m : seen)
            n += m.type == type ? 1 : 0;
        return n;
    }
    const Message* Last(ZelMessageType type) const {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->type == type) return &*it;
        return nullptr;
    }
    std::vector<Message> seen;
};

class PlacedObjectsFixture : public IslandFixture {
protected:
    ~PlacedObjectsFixture() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            for (ZelMessageType type : listened_)
                bus->RemoveSubscriber(type, &messages);
    }

    // Boots to island 1 and lets the curtain open.
    void Start(const std::function<void(MapState&)>& beforeIsland = {}) {
        RunToIsland(beforeIsland);
        engine.RunSeconds(5);
    }
    void Listen(std::initializer_list<ZelMessageType> types) {
        for (ZelMessageType type : types) {
            ManagerContainer::FindManager<MessageManager>()->AddSubscriber(type, &messages);
            listened_.push_back(type);
        }
    }

    // A new object of the template, placed on `cell` and confirmed with the move bar's Yes.
    template <class T>
    T* Place(const std::string& templateId, engine::GameObject* parent, engine::Vector2Int cell) {
        engine::GameObject* object = engine.Instantiate(templateId, parent);
        EXPECT_NE(object, nullptr) << templateId;
        if (object == nullptr) return nullptr;
        T* placed = object->GetComponent<T>();
        placed->MoveToCell(cell);
        placed->OnStartBuilding();
        MoveObjectUI* bar = MoveObjectUI::ExistingInstance();
        EXPECT_TRUE(bar != nullptr && bar->IsButtonYesActive())
            << templateId << " at " << cell.x << "," << cell.y;
        if (bar != nullptr) bar->Yes();
        Frames(1);
        return placed;
    }

    static engine::Camera* Camera() { return CameraController::Instance()->MainCamera(); }
    // The camera over the cell's middle; the cell's middle on the screen.
    static engine::Vector2 LookAtCell(engine::Vector2Int cell) {
        const engine::Vector3 at = CellMiddle(cell);
        const engine::Vector3 eye = Camera()->transform().position();
        Camera()->transform().SetPosition({at.x, at.y, eye.z});
        return ScreenOfCell(cell);
    }
    static engine::Vector3 CellMiddle(engine::Vector2Int cell) {
        const GridBuildSystem* grid = GridBuildSystem::Instance();
        return (grid->CellToWorld(cell) + grid->CellToWorld(cell + engine::Vector2Int(1, 1))) * 0.5f;
    }
    static engine::Vector2 ScreenOfCell(engine::Vector2Int cell) {
        return Camera()->WorldToScreenPoint(CellMiddle(cell)).XY();
    }
    // Interface world space is screen pixels.
    static engine::Vector2 ScreenOf(engine::GameObject* element) {
        const auto corners = engine::RectTransform::Of(element).GetWorldCorners();
        return ((corners[0] + corners[2]) * 0.5f).XY();
    }
    // Presses at `from`, moves through `points` in small steps, releases at the last.
    void Drag(engine::Vector2 from, const std::vector<engine::Vector2>& points) {
        engine::InputSimulator::TouchDown(from);
        Frames(2);
        engine::Vector2 at = from;
        for (const engine::Vector2 to : points) {
            constexpr int kSteps = 8;
            for (int i = 1; i <= kSteps; ++i) {
                engine::InputSimulator::TouchMove(at + (to - at) * (static_cast<float>(i) / kSteps));
                Frames(1);
            }
            at = to;
            Frames(2);
        }
        engine::InputSimulator::TouchUp(at);
        Frames(2);
    }
    static std::string NoticeText() {
        Notify* notice = Notify::ExistingInstance();
        return notice != nullptr && notice->conten ? notice->conten->text.get() : std::string();
    }
    static bool Shown(const engine::WeakRef<engine::GameObject>& object) {
        return object.Get() != nullptr && object.Get()->activeSelf();
    }

    MessageRecorder messages;

private:
    std::vector<ZelMessageType> listened_;
};

} // namespace testsupport
