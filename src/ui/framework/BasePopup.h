// Base of the popups and panels of a map scene: one live instance per class, made lazily from the class's
// template under the popup holder, plus the shared opening and closing tweens.
#pragma once

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "ui/framework/PopupHooks.h"
#include "ui/framework/Seam.h"
#include "ui/framework/UIHolder.h"

#include <functional>

namespace game {

// What every popup shares, whatever its class: the numbers of the opening and closing tweens.
class PopupBehaviour : public engine::Component {
public:
    static constexpr double SHOW_SECONDS = 0.5;
    static constexpr double HIDE_SECONDS = 0.5;
    // How close to 1 a frame's scale must be for the opening to count as finished.
    static constexpr float OPEN_TOLERANCE = 0.02f;

    // Scales the frame to 1 with an overshoot; from 0 unless `fromCurrentScale`.
    static engine::Tween ScaleIn(engine::GameObject* frame, bool fromCurrentScale = false,
                                 double seconds = SHOW_SECONDS);
    // Scales the frame to 0, pulling back first, then runs `done`.
    static engine::Tween ScaleOut(engine::GameObject* frame, std::function<void()> done,
                                  double seconds = HIDE_SECONDS);
    // Whether the frame's opening tween has finished (its scale within OPEN_TOLERANCE of 1).
    static bool IsFullyOpen(const engine::GameObject* frame);

protected:
    // Activates the popup and scales `frame` in (the convention of every show operation).
    void OpenWith(engine::GameObject* frame, bool fromCurrentScale = false);
    // Scales `frame` out and deactivates the popup when the tween completes.
    void CloseWith(engine::GameObject* frame, std::function<void()> afterClose = {},
                   double seconds = HIDE_SECONDS);
};

// T is the derived popup class. The class-wide template and instance live for the whole process; the
// instance turns stale (reads as none) when its scene is unloaded and is made again on the next read.
// Offers are the small interfaces (ui/framework/seams) through which units below the panels open this one:
// the popup implements them, and assigning its template fills their seams with its own instance.
template <class T, class... Offers>
class BasePopup : public PopupBehaviour, public ITemplateAssign, public ISelfInstantiate, public Offers... {
public:
    // The live instance, made on first use: the template is built as the holder's last child (so it draws
    // above every popup made before it), switched off, and given Initialize while still inactive. Reading
    // it never shows the popup. None (logged) without a holder in the scene or an assigned template.
    static T* Instance() {
        if (T* live = instance_.Get()) return live;
        return Create();
    }
    // The live instance without making one.
    static T* ExistingInstance() { return instance_.Get(); }
    static const ObjectTemplate& Template() { return template_; }

    // The entry of the holder's lists for a template of this class.
    static PopupTemplate TemplateOf(const std::string& templateName) {
        return PopupTemplate{ObjectTemplate{templateName}, &hooks_, &hooks_};
    }

    void AssignTemplate(const ObjectTemplate& templateObject) override { Assign(templateObject); }
    void SelfInstantiate() override {
        if (instance_.Get() == nullptr) Create();
    }
    // One-time set-up of a new instance (bus subscriptions, lists); runs before the first show.
    virtual void Initialize() {}

private:
    // The hooks of the class as the holder sees them on a template: no instance is needed for either.
    struct ClassHooks final : ITemplateAssign, ISelfInstantiate {
        void AssignTemplate(const ObjectTemplate& templateObject) override { Assign(templateObject); }
        void SelfInstantiate() override {
            if (instance_.Get() == nullptr) Create();
        }
    };

    static void Assign(const ObjectTemplate& templateObject) {
        template_ = templateObject;
        (Seam<Offers>::Fill(&InstanceAs<Offers>, &ExistingInstanceAs<Offers>), ...);
    }
    template <class I> static I* InstanceAs() { return Instance(); }
    template <class I> static I* ExistingInstanceAs() { return ExistingInstance(); }

    static T* Create() {
        UIHolder* holder = UIHolder::Instance();
        if (holder == nullptr) {
            engine::Log::Error("no popup holder in this scene for popup '" + template_.name + "'");
            return nullptr;
        }
        if (template_.empty()) {
            engine::Log::Error("a popup was asked for before its template was assigned");
            return nullptr;
        }
        engine::Engine& engine = engine::Engine::Current();
        engine::GameObject* root = nullptr;
        // One construction batch, switched off before it ends: nothing of the popup wakes before its first
        // show.
        engine.Construct([&] {
            root = engine.Instantiate(template_.name, holder->gameObject());
            if (root) root->SetActive(false);
        });
        if (root == nullptr) return nullptr; // the engine names the unknown template
        T* popup = root->GetComponent<T>();
        if (popup == nullptr) {
            engine::Log::Error("template '" + template_.name +
                               "' has no popup of the class that asked for it");
            engine::Object::Destroy(root);
            return nullptr;
        }
        instance_ = popup;
        popup->Initialize();
        return popup;
    }

    static inline ObjectTemplate template_;
    static inline engine::WeakRef<T> instance_;
    static inline ClassHooks hooks_;
};

} // namespace game
