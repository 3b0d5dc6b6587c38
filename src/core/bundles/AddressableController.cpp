// Remote bundles: the level table, downloads with their analytics, the 900-s retry and the cache clearing.
#include "core/bundles/AddressableController.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/json/JsonHelper.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/DeviceInfo.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/scene/WeakRef.h"
#include "engine/serial/JsonRecord.h"
#include "engine/services/RemoteContent.h"

#include <filesystem>

namespace game {

// Reads the table of bundle tags by level, then downloads the tags the player's level has reached,
// at start-up and again on level-up or replaced data. A tag passes through a size query and, if
// there is something to fetch, a download. Two collections carry the state: bundleToDownload holds
// tags still wanted, which the retry routine asks for again, and downloadTasks holds the requests
// in flight. Start-up counts as complete at once, or, after a version change, when the old cache
// has been handled and no request is in flight.
void AddressableController::OnRegistration() {
    const std::string text = LevelBundleText();
    std::string error;
    if (auto rows = JsonHelper::ArrayFromJson<LevelBundleData>(text, &error)) {
        levelBundleDatas = std::move(*rows);
    } else {
        engine::Log::Error("level_bundle_data does not read: " + error);
        levelBundleDatas.clear();
    }
}

void AddressableController::Start() {
    StartCoroutine(StartupRoutine());
}

void AddressableController::OnDestroy() {
    Subscribe(false);
    SceneService<AddressableController>::OnDestroy();
}

void AddressableController::Subscribe(bool on) {
    // Repeated calls with the same value do nothing, so there is one subscription at most. The
    // flag changes only after the bus is found, which lets a call made without one be repeated.
    if (on == subscribed_) return;
    MessageManager* bus = ManagerContainer::FindManager<MessageManager>();
    if (bus == nullptr) return;
    subscribed_ = on;
    for (ZelMessageType type : {ZelMessageType::OnLevelUp, ZelMessageType::OnReplaceData}) {
        if (on) {
            bus->AddSubscriber(type, this);
        } else {
            bus->RemoveSubscriber(type, this);
        }
    }
}

engine::Routine AddressableController::StartupRoutine() {
    // The bus that Subscribe looks up comes from the container, so nothing starts before its
    // managers are initialised.
    while (ManagerContainer::Instance() == nullptr || !ManagerContainer::Instance()->HasInit())
        co_await engine::NextFrame{};
    const int level = PlayerLevel();
    HeuristicDownloadBundle(level);
    Subscribe(true);

    const std::string seenVersion = engine::PlayerPrefs::GetString(BUILD_VERSION_KEY, "");
    // A first run or a low level does not wait for downloads; they go on in the background. What
    // remains to wait is a higher level whose stored version differs from the current one.
    if (seenVersion.empty() || level <= COMPLETE_AT_ONCE_LEVEL) isCompleted = true;
    const std::string appVersion = engine::DeviceInfo::Current().appVersion;
    if (appVersion != seenVersion) {
        DeleteOldBundle();
        engine::PlayerPrefs::SetString(BUILD_VERSION_KEY, appVersion);
        // Until this is set CheckCompletion has no effect, so requests that end earlier cannot
        // complete start-up before the old bundles are dealt with.
        isDelete = true;
        // A run with nothing to download, or whose queries have all answered, completes here.
        CheckCompletion();
    } else {
        isCompleted = true;
    }
    StartCoroutine(RetryRoutine());
}

engine::Routine AddressableController::RetryRoutine() {
    for (;;) {
        const std::set<std::string> tags = bundleToDownload; // a download may end inside the call
        for (const auto& tag : tags)
            DownloadBundle(tag, nullptr);
        co_await engine::WaitSecondsRealtime{RETRY_INTERVAL};
    }
}

void AddressableController::CheckCompletion() {
    // Failed requests leave downloadTasks too, so a failure does not hold up start-up.
    if (isDelete && !isCompleted && downloadTasks.empty()) isCompleted = true;
}

void AddressableController::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnLevelUp || message.type == ZelMessageType::OnReplaceData)
        HeuristicDownloadBundle(PlayerLevel());
}

void AddressableController::HeuristicDownloadBundle(int level) {
    // Walking a copy keeps the loop valid even if the table is replaced during a call.
    const auto entries = levelBundleDatas;
    engine::WeakRef<AddressableController> self(this);
    for (const auto& entry : entries) {
        // Entries up to and including the level are taken: at level 7, those for 5 and 7 but not
        // 8.
        if (entry.level > level || IsBundleDownloading(entry.bundleTag)) continue;
        const std::string tag = entry.bundleTag;
        DownloadBundle(tag, [self, tag] {
            if (auto* controller = self.Get()) {
                controller->downloadTasks.erase(tag);
                // When the size query finds nothing to fetch, this is the step that takes the tag
                // off the retry set.
                controller->bundleToDownload.erase(tag);
            }
        });
    }
}

void AddressableController::DownloadBundle(const std::string& bundleTag, std::function<void()> onComplete) {
    if (IsBundleDownloading(bundleTag)) return;
    // Entered before the outcome is known, so a failed request leaves the tag behind for the next
    // retry.
    bundleToDownload.insert(bundleTag);
    auto query = engine::RemoteContent::Current().GetDownloadSize(bundleTag);
    // Stored before the handler is attached: a request that has already ended may call it at once,
    // and the handler's erase must find this entry.
    downloadTasks[bundleTag] = query;
    engine::WeakRef<AddressableController> self(this);
    query->OnCompleted([self, bundleTag, onComplete](const engine::ContentRequest<int64_t>& request) {
        if (auto* controller = self.Get()) controller->OnSizeKnown(bundleTag, request, onComplete);
    });
}

void AddressableController::OnSizeKnown(const std::string& tag,
                                        const engine::ContentRequest<int64_t>& request,
                                        const std::function<void()>& onComplete) {
    // The query's entry has to go first, because the download reuses the same key. No completion
    // check runs between the two, so the gap cannot be mistaken for the end of the work.
    downloadTasks.erase(tag);
    if (!request.succeeded()) {
        // A size that cannot be asked is a failed download: the tag stays for the next retry.
        engine::Log::Warning("Farm: Download size of " + tag + " is unknown: " + request.error());
        LogAssetBundle("error", tag);
        CheckCompletion();
        return;
    }
    const int64_t size = request.result();
    engine::Log::Info("Farm: Download size of " + tag + " is " + std::to_string(size));
    // Nothing to fetch counts as success: the callback runs and the tag is marked as present in
    // the preferences.
    if (size <= 0) {
        engine::Log::Info("Farm: No bundle found or bundle has been downloaded: " + tag);
        if (onComplete) onComplete();
        engine::PlayerPrefs::SetInt(BUNDLE_KEY_PREFIX + tag, 1);
        CheckCompletion();
        return;
    }
    auto download = engine::RemoteContent::Current().Download(tag);
    LogAssetBundle("start", tag);
    // As with the size query, the entry must exist before the handler can run.
    downloadTasks[tag] = download;
    engine::WeakRef<AddressableController> self(this);
    download->OnCompleted([self, tag, onComplete](const engine::ContentRequest<std::string>& done) {
        if (auto* controller = self.Get()) controller->OnDownloaded(tag, done, onComplete);
    });
}

void AddressableController::OnDownloaded(const std::string& tag,
                                         const engine::ContentRequest<std::string>& request,
                                         const std::function<void()>& onComplete) {
    downloadTasks.erase(tag);
    // Success takes the tag off the retry set here, so a retry, which passes no callback, is
    // cleared as well. On failure the tag stays.
    if (request.succeeded()) {
        bundleToDownload.erase(tag);
        LogAssetBundle("complete", tag);
        if (onComplete) onComplete();
        engine::PlayerPrefs::SetInt(BUNDLE_KEY_PREFIX + tag, 1);
    } else {
        engine::Log::Warning("Farm: download of " + tag + " failed: " + request.error());
        LogAssetBundle("error", tag);
    }
    CheckCompletion();
}

void AddressableController::DeleteOldBundle() {
    std::string error;
    const auto text = engine::Resources::LoadText("bundle_active");
    const auto catalog = text ? engine::JsonRecord::FromJson<RemoteCatalog>(*text, &error) : std::nullopt;
    if (!catalog) {
        // Without the list every cached bundle would count as old: keep the cache rather than wipe it.
        engine::Log::Error("bundle_active cannot be read" + (error.empty() ? std::string() : ": " + error) +
                           "; the bundle cache is kept");
        return;
    }
    // These ids are compared with the names of the version folders, not with those of the bundle
    // folders above them.
    const std::set<std::string> active(catalog->m_InternalIds.begin(), catalog->m_InternalIds.end());
    const auto root = engine::DataFolder::Resolve(engine::RemoteContent::kCacheFolder);
    if (!root) return;
    std::error_code code;
    // Paths are collected first and deleted afterwards, so no folder disappears while an iterator
    // is walking its parent.
    std::vector<std::filesystem::path> old;
    // The cache is two levels deep, bundle and then version. If the root cannot be opened, the
    // error code ends the loop before its first step and nothing is deleted.
    for (std::filesystem::directory_iterator bundle(*root, code), end; !code && bundle != end;
         bundle.increment(code)) {
        if (!bundle->is_directory(code)) continue;
        // A separate error code, so that a bundle folder that cannot be read ends its own walk and
        // not the outer one.
        std::error_code inner;
        for (std::filesystem::directory_iterator version(bundle->path(), inner), stop;
             !inner && version != stop; version.increment(inner)) {
            if (version->is_directory(inner) && !active.count(version->path().filename().string()))
                old.push_back(version->path());
        }
    }
    for (const auto& path : old) {
        // DeleteFolder is given a path that starts at the cache folder, so it is rebuilt from the
        // last two names: a version folder b inside bundle a becomes kCacheFolder/a/b.
        const auto relative = std::filesystem::path(engine::RemoteContent::kCacheFolder) /
                              path.parent_path().filename() / path.filename();
        engine::Log::Info("Delete Old Bundle " + path.string());
        engine::DataFolder::DeleteFolder(relative);
    }
}

} // namespace game
