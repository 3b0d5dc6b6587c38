// The seed picker: opened by a tap on an empty plot, it lists the crops; a seed dragged out of the list
// follows the finger and plants every empty plot it passes over, for free, until the finger lifts.
#pragma once

#include "engine/scene/WeakRef.h"
#include "engine/world2d/Sprite.h"
#include "ui/framework/BasePopup.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class RectTransform;
} // namespace engine

namespace game {

class Farm;
class PlantDetail;

class PlantingUI : public BasePopup<PlantingUI> {
public:
    static constexpr int HINT_ID = 9;
    static constexpr float HINT_DELAY = 0.5f;
    static constexpr float CAMERA_SECONDS = 1.0f;

    // Template data.
    engine::WeakRef<engine::GameObject> background;
    engine::WeakRef<engine::GameObject> popupSeed; // the list of seed elements
    engine::WeakRef<engine::Image> plantImage;     // the dragged seed
    engine::WeakRef<PlantDetail> popupDetail;
    std::string hintTemplate;
    engine::WeakRef<engine::GameObject> hintInstance;

    // Run time.
    std::string CurrentPlantId;

    // While a seed is being dragged.
    bool IsPlanting() const;
    // The plot the picker was opened for (the camera went there).
    Farm* farm() const { return farm_.Get(); }

    void Show(Farm* farm);
    // A seed element starts to be dragged: the first drag of an opening takes it.
    void OnDragPlantElement(const std::string& plantId, engine::SpritePtr sprite);
    // A seed element was clicked: the detail bubble shows beside it.
    void OnClickPlantElement(const std::string& plantId, engine::RectTransform* element);
    void OnClickClose();
    void CheckSpawnPassiveTutorial();
    void RemovePassiveTutorial();

    void Update() override;
    void OnDisable() override;

private:
    void Hide();

    engine::WeakRef<Farm> farm_;
    engine::WeakRef<Farm> lastPlotUnderFinger_;
};

} // namespace game
