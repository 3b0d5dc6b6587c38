// Remote bundles ahead of need: the bundles the player's level calls for are downloaded, failed ones
// retried every 900 s, cached bundles of an older build cleared, and the splash told when the check is done.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/SceneService.h"
#include "engine/scene/Routine.h"
#include "engine/serial/RecordFields.h"
#include "engine/services/ContentRequest.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace game {

// The bundle names the current build uses ("bundle_active").
struct RemoteCatalog {
    std::vector<std::string> m_InternalIds;
    ENGINE_FIELDS(RemoteCatalog, m_InternalIds)
};

class AddressableController : public SceneService<AddressableController>, public IMessageHandle {
public:
    struct LevelBundleData {
        int32_t level = 0; // the player level from which the bundle is wanted
        std::string bundleTag;
        ENGINE_FIELDS(LevelBundleData, level, bundleTag)
    };

    static constexpr double RETRY_INTERVAL = 900;
    // Levels up to this one complete the start-up check at once, whatever is being downloaded.
    static constexpr int COMPLETE_AT_ONCE_LEVEL = 5;
    // The source of the bundle analytics records.
    static constexpr const char* ANALYTICS_SOURCE = "remote_content";
    static constexpr const char* BUILD_VERSION_KEY = "build_version";
    static constexpr const char* BUNDLE_KEY_PREFIX = "Bundle_";

    std::vector<LevelBundleData> levelBundleDatas;
    std::set<std::string> bundleToDownload;
    bool isDelete = false;
    bool isCompleted = false;

    // Nothing while the tag's size query or download is pending; `onComplete` (may be empty) runs once
    // the bundle is on the device.
    void DownloadBundle(const std::string& bundleTag, std::function<void()> onComplete);
    bool IsBundleDownloading(const std::string& bundleTag) const {
        return downloadTasks.count(bundleTag) != 0;
    }
    // Asks for every bundle whose level is reached and that is not pending.
    void HeuristicDownloadBundle(int level);
    // Removes, from the bundle cache, every version folder that the build does not use.
    void DeleteOldBundle();

    void Handle(const Message& message) override;

    void Start() override;
    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    using Pending = std::variant<engine::ContentHandle<int64_t>, engine::ContentHandle<std::string>>;
    engine::Routine StartupRoutine();
    engine::Routine RetryRoutine();
    // After a version change the check completes once nothing is pending any more.
    void CheckCompletion();
    void OnSizeKnown(const std::string& tag, const engine::ContentRequest<int64_t>& request,
                     const std::function<void()>& onComplete);
    void OnDownloaded(const std::string& tag, const engine::ContentRequest<std::string>& request,
                      const std::function<void()>& onComplete);
    void Subscribe(bool on);

    // What the downloads read of the player and the remote settings, and their analytics: defined by the
    // platform layer (platform/AddressableControllerReports.cpp), which reaches the saved data and the cloud
    // services that stand above the kernel.
    static std::string LevelBundleText();
    static int PlayerLevel();
    static void LogAssetBundle(const std::string& state, const std::string& tag);

    std::map<std::string, Pending> downloadTasks;
    bool subscribed_ = false;
};

} // namespace game
