// Flying reward icons: pooled pictures of an item that fly along a curve from where a reward came from to
// the HUD counter of the item, and make it pulse on arrival. Pure feedback: the reward is granted before
// they are launched, and nothing waits for them.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/canvas/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Which side of the straight line a flight's curve bulges to, seen along the flight.
enum class CurveSide { Right, Left };

class ItemProp : public engine::Component {
public:
    static constexpr const char* TEMPLATE_NAME = "ItemProp";
    static constexpr int MAX_ICONS = 30;          // per item and call
    static constexpr double STAGGER = 0.1;        // seconds between icons bound for the same target
    static constexpr double FLIGHT_SECONDS = 1.0; // unless the caller gives a duration
    static constexpr float CURVE = 0.25f;         // control-point offset, a share of the straight distance
    static constexpr float PULSE_SCALE = 1.15f;
    static constexpr double PULSE_SECONDS = 0.1;
    // A target at least this large is still pulsing and is left alone.
    static constexpr float PULSE_THRESHOLD = 1.01f;
    static constexpr float DEGENERATE_DISTANCE = 0.00001f;

    // Scene data: the picture of the item.
    engine::WeakRef<engine::Image> icon;

    // Points are overlay coordinates (screen pixels of the interface); objects are interface elements or
    // scene objects. The overlay flag chooses the layer the icons fly on. An amount of 0 or less launches
    // nothing, more than MAX_ICONS launches MAX_ICONS. Icon k bound for a target leaves k x STAGGER after
    // the first; the list forms count per target over the whole list.
    static void Spawn(const std::vector<CountObject>& items, engine::Vector2 spawnPos, bool isOverlay);
    static void Spawn(const std::vector<CountObject>& items, engine::GameObject* spawnTransform,
                      bool isOverlay);
    static void Spawn(const std::string& itemId, int amount, engine::Vector2 spawnPos, bool isOverlay);
    static void Spawn(const std::string& itemId, int amount, engine::GameObject* spawn, bool isOverlay);
    static void Spawn(const std::string& itemId, int amount, engine::Vector2 spawnPos,
                      engine::GameObject* target, bool isOverlay, float duration);
    static void Spawn(const std::string& itemId, engine::Vector2 spawnPos, engine::GameObject* target,
                      float delay, bool isOverlay, float duration);
    static void Spawn(const std::string& itemId, engine::GameObject* spawn, engine::GameObject* target,
                      float delay, bool isOverlay);

    // Prepares this icon for a flight from its current position, or from `spawn` after `delay`.
    void Init(const std::string& itemId, engine::GameObject* target, float delay, bool isOverlay,
              float duration);
    void Init(const std::string& itemId, engine::GameObject* spawn, engine::GameObject* target, float delay,
              bool isOverlay);

    // Stops every icon in flight and returns it to the pool (the gem shop does it when it closes).
    static void RecycleAll();

    // The counter an item flies to, first match wins: the island's dining table for a food on island 1,
    // the build button for decorations and bombs, the gem, energy, build (coins) and experience counters,
    // else the bag. None without a HUD.
    static engine::GameObject* GetTarget(const std::string& itemId);
    // Whether the item flies on the main layer whatever the flag says (a food bound for the dining table).
    static bool FliesOnMainLayer(const std::string& itemId);

    // The point of an object on the overlay layer: an interface element's world position, or a scene
    // object's world position through the camera.
    static engine::Vector3 OverlayPointOf(engine::GameObject* object);
    // The control point of a flight from p0 to p2: off the middle by CURVE x the distance, to the given side
    // of the direction of flight; the middle itself when the points coincide in the plane.
    static engine::Vector3 ControlPoint(engine::Vector3 p0, engine::Vector3 p2, CurveSide side);

    void OnDisable() override;

private:
    // Steps shared by both flights: the layer, the picture, an invisible start.
    void Prepare(const std::string& itemId, bool isOverlay);
    void Fly(engine::Vector3 control, engine::Vector3 end, double duration, double delay,
             engine::WeakRef<engine::GameObject> target);
    engine::Routine FlyFromObject(engine::WeakRef<engine::GameObject> spawn,
                                  engine::WeakRef<engine::GameObject> target, float delay);
    static void Pulse(engine::GameObject* target);
    static ItemProp* Take();

    engine::Tween flight_;
    // Picture requests of an earlier flight of this pooled icon must not land on a later one.
    std::uint64_t request_ = 0;
};

} // namespace game
