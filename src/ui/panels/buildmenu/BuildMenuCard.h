// What every card of the build menu shares: its pictures arrive on later frames, and each time the card is
// refreshed it pops in (scale 0, then to 1 over 0.25 s with an overshoot) once its pictures are there.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class BuildMenuCard : public engine::Component {
public:
    static constexpr double APPEAR_SECONDS = 0.25;

    // Clears the picture and loads the item's icon into it; the card waits for it before it appears. With
    // `hiddenUntilLoaded` the image is switched off until its picture is there.
    void LoadPicture(engine::Image* image, const std::string& id, bool hiddenUntilLoaded = false);
    // Scale 0 now, then the pop-in once every picture asked for has arrived. A picture that cannot be found
    // (logged by the sprite loader) does not keep the card hidden: the pop-in runs once the loader answers.
    void DelayAppear();
    // Whether the pop-in waits for a picture.
    bool IsWaitingForPictures() const { return waiting_; }

    void Update() override;
    void OnDisable() override;

protected:
    static void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown);
    static void SetText(const engine::WeakRef<engine::Text>& text, const std::string& value);
    static void CloseMenu();

private:
    struct Picture {
        engine::WeakRef<engine::Image> image;
        bool answered = false;
        int generation = 0;
    };
    bool PicturesReady() const;

    std::vector<Picture> pictures_;
    bool waiting_ = false;
    engine::Tween appear_;
};

} // namespace game
