// The concrete client component and its single instance.
#include "gameservices/core/VornCore.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "gameservices/core/Platform.h"

namespace Vorn {

VornCore::~VornCore() {
    if (instance_ == this) instance_ = nullptr;
}

VornCore* VornCore::Instance() {
    if (instance_ != nullptr && !instance_->IsDestroyed()) return instance_;
    engine::Log::Error("Vorn is NOT set up!!! Please drag VornObject to the scene and fill in appId");
    engine::GameObject* object = engine::GameObject::Create(DECOY_NAME);
    VornCore* decoy = object->AddComponent<VornCore>();
    // Marked only after its creation step, which it runs like any client.
    decoy->isDecoy = true;
    return decoy;
}

void VornCore::Initialize() {
    if (serializerRegistered_) return;
    serializerRegistered_ = true;
}

void VornCore::Awake() {
    if (instance_ == nullptr || instance_->IsDestroyed()) {
        instance_ = this;
    } else if (instance_->isDecoy) {
        engine::Object::Destroy(instance_->gameObject());
        instance_ = this;
    } else {
        // A real client already lives: this one removes itself.
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::GameObject::DontDestroyOnLoad(gameObject());
    SetRequestContentType(RequestContentType::MessagePack);
    VornCoreBase::Awake();
}

void VornCore::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
    VornCoreBase::OnDestroy();
}

LoginInfo VornCore::GetLoginInfo(const std::string& appId) {
    return LoginInfo(appId, Core::Platform::ANDROID);
}

} // namespace Vorn
