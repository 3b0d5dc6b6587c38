// The one concrete client component: a single instance kept across scene loads, MessagePack mode.
#pragma once

#include "gameservices/core/VornCoreBase.h"
#include "gameservices/core/VornRequestResolver.h"
#include "gameservices/core/VornResponseResolver.h"

namespace Vorn {

class VornCore : public VornCoreBase {
public:
    static constexpr const char* DECOY_NAME = "Vorn Decoy";

    VornCore() = default;
    explicit VornCore(const Settings& settings)
        : VornCoreBase(settings) {}
    ~VornCore() override;

    // The live client. Without one, an error line and a decoy on a new scene object: it works, has no
    // application id, and so never logs in; a real client that wakes later replaces it.
    static VornCore* Instance();

    // Once per run, before the first scene: marks the client's MessagePack record tables as registered.
    // The forms themselves are fixed when the program is built, so there is nothing else to install.
    static void Initialize();
    static bool SerializerRegistered() { return serializerRegistered_; }

    bool isDecoy = false;

    void Awake() override;
    void OnDestroy() override;

    // The login record with platform number 1 on every platform.
    LoginInfo GetLoginInfo(const std::string& appId) override;
    using VornCoreBase::GetLoginInfo;
    IVornRequestResolver& GetRequestResolver() override { return requestResolver_; }
    IVornResponseResolver& GetResponseResolver() override { return responseResolver_; }

private:
    static inline VornCore* instance_ = nullptr;
    static inline bool serializerRegistered_ = false;

    Core::VornRequestResolver requestResolver_;
    Core::VornResponseResolver responseResolver_;
};

} // namespace Vorn
