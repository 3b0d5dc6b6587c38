// The remote-content bundle system, standing in for a download service: labels name content folders,
// their download size is asked, they are downloaded (after a settable delay, or failing on request) into
// a local cache in the data folder, and scenes, assets and templates load by address.
// Per-engine service: created on first use, destroyed with the engine.
//
// Labels come from "Bundles/catalog.json" under the content folder:
//   {"labels": {"Map_3": {"folder": "Maps/Map_3", "version": "Map_3_1", "size": 1500000}}}
// "size" (bytes) defaults to the total size of the folder's files, "version" to the label. A downloaded
// label lives in the cache as "<CacheFolder>/<label>/<version>/": one folder per label, one version
// folder inside, so clearing old versions is a walk two levels down. Assets load from the content
// folder whether or not their label was downloaded (the stand-in fetches nothing); the download state
// drives only the size answers and the flows that wait for downloads.
#pragma once

#include "engine/scene/Engine.h"
#include "engine/scene/WeakRef.h"
#include "engine/services/ContentRequest.h"
#include "engine/world2d/Sprite.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class RemoteContent final : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;

    struct Label {
        std::string folder;  // under the content folder
        std::string version; // name of its version folder in the cache
        int64_t size = -1;   // bytes to download; -1: the folder's files
    };

    RemoteContent();
    ~RemoteContent() override;
    static RemoteContent& Current() { return Engine::Current().Service<RemoteContent>(); }

    // Bytes still to download for the label: 0 when it is in the cache or has nothing to download.
    // Fails for a label the catalog does not know, and while offline.
    ContentHandle<int64_t> GetDownloadSize(const std::string& label);
    // Puts the label in the cache after the download delay (real time), with progress on the way.
    // Succeeds at once (next frame) when already cached; fails while offline or when a failure was
    // asked for. The result is the label.
    ContentHandle<std::string> Download(const std::string& label);
    bool IsCached(const std::string& label);

    // Scenes and templates by address are the names registered with the engine.
    ContentHandle<std::string> LoadScene(const std::string& address, LoadSceneMode mode);
    ContentHandle<std::string> UnloadScene(const std::string& address);
    // Creates the template under `parent` on a later frame; fails for an unknown template or when the
    // parent was destroyed in the meantime.
    ContentHandle<WeakRef<GameObject>> Instantiate(const std::string& address, GameObject* parent);
    ContentHandle<SpritePtr> LoadSprite(const std::string& address);
    ContentHandle<std::string> LoadText(const std::string& address);

    // The cache, relative to the data folder.
    static constexpr const char* kCacheFolder = "BundleCache";
    // Removes every downloaded label; false when the folder could not be removed.
    bool ClearCache();

    // Test and demo controls.
    void SetDownloadDelay(double seconds) { delay_ = seconds > 0 ? seconds : 0; }
    double downloadDelay() const { return delay_; }
    // Every size query and download fails while offline.
    void SetOffline(bool offline) { offline_ = offline; }
    // The next `count` downloads of `label` (of any label when empty) fail.
    void FailNextDownloads(int count, const std::string& label = {});
    // Adds or replaces a label without a catalog file.
    void RegisterLabel(const std::string& label, Label entry);
    const std::map<std::string, Label>& labels();

    // One frame's work: downloads advance and end; the engine calls it after dispatch.
    void Advance();

private:
    struct PendingDownload {
        std::string label;
        ContentHandle<std::string> request;
        double start;
        int64_t frame;
        bool fails;
    };
    const Label* Find(const std::string& label);
    int64_t SizeOf(const Label& entry) const;
    std::string MarkerPath(const std::string& label, const Label& entry) const;
    bool TakeFailure(const std::string& label);
    template <class T, class Fn> ContentHandle<T> Later(Fn&& fill);

    std::optional<std::map<std::string, Label>> labels_;
    std::vector<PendingDownload> downloads_;
    std::map<std::string, int> failuresByLabel_;
    int failuresAny_ = 0;
    double delay_ = 0;
    bool offline_ = false;
    Engine::HookId hook_ = 0;
};

} // namespace engine
