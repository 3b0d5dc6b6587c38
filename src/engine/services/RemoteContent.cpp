// The remote-content stand-in: catalog, cache markers in the data folder, timed downloads with progress
// and injected failures, and loading by address on later frames.
#include "engine/services/RemoteContent.h"

#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MainThreadDispatcher.h"
#include "engine/world2d/SpriteLibrary.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace engine {

namespace {
// Hands out request handles and fills them later. No data is transferred: a download is a timed
// entry in downloads_ that ends by writing a marker file, and IsCached only looks for that marker.
// Label queries, texts and refusals are answered through Later, downloads move on in Advance once
// a frame, and scene, template and sprite loads complete their request from the callback of the
// system that does the work. The label table is read from the catalog on first use and shared by
// the label methods.
constexpr double kEpsilon = 1e-6;

// Labels and versions become folder names in the cache: nothing that could leave it or surprise a file
// system is accepted.
bool IsSafeName(const std::string& name) {
    // "." and ".." need their own test because a dot passes the character check below. A name of
    // 128 characters is accepted, one of 129 is not.
    if (name.empty() || name == "." || name == ".." || name.size() > 128) return false;
    for (char c : name) {
        // Slashes are refused, so a name stays a single path component. Plain ranges keep the
        // result independent of the locale and refuse the bytes of non-ASCII text.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// A content folder may be several levels deep, as "Maps/Map_3", so the stricter rule for names
// cannot be used here.
bool IsSafeFolder(const std::string& folder) {
    return FileSystem::NormalRelative(folder).has_value();
}

bool IsSafeLabel(const std::string& label, const RemoteContent::Label& entry) {
    // An empty folder is allowed: such a label has no files to measure, and SizeOf gives 0 unless
    // a size was stated.
    return IsSafeName(label) && IsSafeName(entry.version) &&
           (entry.folder.empty() || IsSafeFolder(entry.folder));
}
} // namespace

RemoteContent::RemoteContent() {
    // The hook captures this object, so it must be removed before the object goes away; the
    // destructor does that.
    hook_ = Engine::Current().AddHook(FramePhase::AfterDispatch, [this] { Advance(); });
}

RemoteContent::~RemoteContent() {
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
}

template <class T, class Fn> ContentHandle<T> RemoteContent::Later(Fn&& fill) {
    // The caller and the posted closure share the request, so it lives until the answer is given
    // even when the caller drops its handle. Answering after the current frame leaves the caller
    // time to attach its callbacks first.
    auto request = std::make_shared<ContentRequest<T>>();
    MainThreadDispatcher::Instance().PostAfterFrame(
        MainThreadDispatcher::CurrentFrame(),
        [request, fill = std::forward<Fn>(fill)]() mutable { fill(*request); });
    return request;
}

const std::map<std::string, RemoteContent::Label>& RemoteContent::labels() {
    if (labels_) return *labels_;
    // The table exists before the file is read, so a missing or malformed catalog leaves an empty
    // table and is not tried again on each call.
    labels_.emplace();
    std::optional<std::string> text = Resources::LoadText("Bundles/catalog.json");
    if (!text) return *labels_;
    // With exceptions turned off, a syntax error gives a discarded value, which the is_object test
    // below turns away.
    const auto root = nlohmann::json::parse(*text, nullptr, false);
    if (!root.is_object() || !root.contains("labels") || !root["labels"].is_object()) {
        Log::Error("Bundles/catalog.json is malformed: no label table");
        return *labels_;
    }
    for (const auto& [name, item] : root["labels"].items()) {
        Label entry;
        if (item.is_object()) {
            if (item.contains("folder") && item["folder"].is_string()) entry.folder = item["folder"];
            // Without a version the label's own name serves, so "Map_3" would be cached under
            // "BundleCache/Map_3/Map_3".
            entry.version = item.contains("version") && item["version"].is_string()
                                ? item["version"].get<std::string>()
                                : name;
            if (item.contains("size") && item["size"].is_number_integer())
                entry.size = item["size"].get<int64_t>();
        }
        // A size of -1 means "measure the folder" and passes; -2 does not. One bad entry is
        // skipped without losing the others.
        if (!item.is_object() || !IsSafeLabel(name, entry) || entry.size < -1) {
            Log::Error("Bundles/catalog.json: label '" + name + "' is malformed and left out");
            continue;
        }
        (*labels_)[name] = std::move(entry);
    }
    return *labels_;
}

void RemoteContent::RegisterLabel(const std::string& label, Label entry) {
    // The default must be filled in before the check, which refuses an empty version.
    if (entry.version.empty()) entry.version = label;
    if (!IsSafeLabel(label, entry)) {
        Log::Error("RemoteContent.RegisterLabel: unsafe label, version or folder for '" + label + "'");
        return;
    }
    // Loads the catalog first: labels_ must hold a table before the next line writes to it, and a
    // later load would otherwise not happen or miss this entry.
    labels();
    (*labels_)[label] = std::move(entry);
}

const RemoteContent::Label* RemoteContent::Find(const std::string& label) {
    const auto& all = labels();
    auto it = all.find(label);
    // The pointer leads into the map itself. Map elements do not move when others are added, and
    // nothing here erases one.
    return it == all.end() ? nullptr : &it->second;
}

int64_t RemoteContent::SizeOf(const Label& entry) const {
    // A stated size wins, even 0; only -1 leads to the walk over the folder's files.
    if (entry.size >= 0) return entry.size;
    auto root = Resources::ContentRoot();
    if (!root || entry.folder.empty()) return 0;
    std::error_code code;
    int64_t total = 0;
    // The error code form does not throw: a folder that cannot be opened gives an end iterator and
    // a total of 0.
    for (std::filesystem::recursive_directory_iterator it(*root / entry.folder, code), end;
         !code && it != end; it.increment(code)) {
        if (it->is_regular_file(code)) total += static_cast<int64_t>(it->file_size(code));
    }
    return total;
}

std::string RemoteContent::MarkerPath(const std::string& label, const Label& entry) const {
    // For "Map_3" at version "Map_3_1" this is "BundleCache/Map_3/Map_3_1/bundle.json". The
    // version is part of the path, so a label whose version changes counts as not cached.
    return std::string(kCacheFolder) + "/" + label + "/" + entry.version + "/bundle.json";
}

bool RemoteContent::IsCached(const std::string& label) {
    const Label* entry = Find(label);
    return entry && DataFolder::Exists(MarkerPath(label, *entry));
}

bool RemoteContent::TakeFailure(const std::string& label) {
    // The label's own count is spent before the general one. Each call that returns true uses up
    // one failure, so call it once per started download.
    if (auto it = failuresByLabel_.find(label); it != failuresByLabel_.end() && it->second > 0) {
        --it->second;
        return true;
    }
    if (failuresAny_ > 0) {
        --failuresAny_;
        return true;
    }
    return false;
}

void RemoteContent::FailNextDownloads(int count, const std::string& label) {
    // Counts are set, not added: asking for 3 and then 1 leaves 1, and 0 or less cancels.
    if (count < 0) count = 0;
    if (label.empty()) {
        failuresAny_ = count;
    } else {
        failuresByLabel_[label] = count;
    }
}

ContentHandle<int64_t> RemoteContent::GetDownloadSize(const std::string& label) {
    return Later<int64_t>([this, label](ContentRequest<int64_t>& request) {
        // Lookup and connection are judged when the answer is given, so a change made after the
        // call still counts.
        const Label* entry = Find(label);
        if (offline_) {
            request.Fail("no connection");
        } else if (!entry) {
            request.Fail("unknown label '" + label + "'");
        } else {
            request.Succeed(IsCached(label) ? 0 : SizeOf(*entry));
        }
    });
}

ContentHandle<std::string> RemoteContent::Download(const std::string& label) {
    const Label* entry = Find(label);
    // These cases never enter downloads_ and so use up none of the failures asked for.
    if (offline_ || !entry || IsCached(label)) {
        return Later<std::string>([this, label](ContentRequest<std::string>& request) {
            if (offline_) {
                request.Fail("no connection");
            } else if (!Find(label)) {
                request.Fail("unknown label '" + label + "'");
            } else {
                request.Succeed(label);
            }
        });
    }
    auto request = std::make_shared<ContentRequest<std::string>>();
    // Whether it fails is settled at the start; failures asked for later do not touch a download
    // already running.
    downloads_.push_back({label, request, Engine::Current().unscaledTime(), Engine::Current().frameCount(),
                          TakeFailure(label)});
    return request;
}

void RemoteContent::Advance() {
    if (downloads_.empty()) return;
    Engine& engine = Engine::Current();
    const double now = engine.unscaledTime();
    // Completion callbacks may start new downloads: those wait for a later frame.
    std::vector<PendingDownload> due;
    std::erase_if(downloads_, [&](PendingDownload& d) {
        const double elapsed = now - d.start;
        // The frame test keeps a download from ending in the frame it began, even with no delay.
        // The tolerance absorbs rounding: with a delay of 2 s, 1.9999995 s elapsed counts as done.
        if (d.frame >= engine.frameCount() || elapsed < delay_ - kEpsilon) {
            // With a delay of 2 s, 0.5 s elapsed reports 0.25. The delay is read anew each frame,
            // so changing it also affects running downloads.
            d.request->SetProgress(delay_ > 0 ? static_cast<float>(elapsed / delay_) : 0.f);
            return false;
        }
        // Finished entries leave the list before any of them completes, so a callback that calls
        // Download can add to downloads_ without disturbing a loop over it.
        due.push_back(std::move(d));
        return true;
    });
    for (auto& d : due) {
        // The label is looked up again because RegisterLabel may have replaced it meanwhile; the
        // marker gets the version valid now.
        const Label* entry = Find(d.label);
        if (offline_) {
            d.request->Fail("no connection");
        } else if (d.fails || !entry) {
            d.request->Fail("download of '" + d.label + "' failed");
        } else {
            const nlohmann::json marker{
                {"label", d.label}, {"version", entry->version}, {"size", SizeOf(*entry)}};
            std::string error;
            // The marker is written before success is reported, so a callback that asks IsCached
            // already gets true.
            if (DataFolder::Write(MarkerPath(d.label, *entry), marker.dump(), &error)) {
                d.request->Succeed(d.label);
            } else {
                Log::Error("Bundle cache write failed for '" + d.label + "': " + error);
                d.request->Fail("could not store '" + d.label + "' in the cache");
            }
        }
    }
}

bool RemoteContent::ClearCache() {
    // Running downloads are not stopped; they write their markers afterwards when they end.
    return DataFolder::DeleteFolder(kCacheFolder);
}

ContentHandle<std::string> RemoteContent::LoadScene(const std::string& address, LoadSceneMode mode) {
    Engine& engine = Engine::Current();
    // An unknown name is refused through a handle too, so callers have one way to learn of
    // failure.
    if (!engine.HasScene(address)) {
        return Later<std::string>(
            [address](ContentRequest<std::string>& r) { r.Fail("unknown scene '" + address + "'"); });
    }
    auto request = std::make_shared<ContentRequest<std::string>>();
    auto operation = engine.LoadSceneAsync(address, mode);
    // The callback holds the request, which keeps it alive until the operation completes.
    operation->OnCompleted([request, address] { request->Succeed(address); });
    return request;
}

ContentHandle<std::string> RemoteContent::UnloadScene(const std::string& address) {
    auto operation = Engine::Current().UnloadSceneAsync(address);
    // No operation means there was nothing to unload, which becomes a failure on the handle.
    if (!operation) {
        return Later<std::string>(
            [address](ContentRequest<std::string>& r) { r.Fail("scene '" + address + "' is not loaded"); });
    }
    auto request = std::make_shared<ContentRequest<std::string>>();
    operation->OnCompleted([request, address] { request->Succeed(address); });
    return request;
}

ContentHandle<WeakRef<GameObject>> RemoteContent::Instantiate(const std::string& address,
                                                              GameObject* parent) {
    Engine& engine = Engine::Current();
    if (!engine.HasTemplate(address)) {
        return Later<WeakRef<GameObject>>([address](ContentRequest<WeakRef<GameObject>>& r) {
            r.Fail("unknown template '" + address + "'");
        });
    }
    auto request = std::make_shared<ContentRequest<WeakRef<GameObject>>>();
    engine.InstantiateAsync(address, parent, [request, address](GameObject* root) {
        // A null root is the sign that creation came to nothing, and is reported as a failure
        // instead of an empty success.
        if (root) {
            request->Succeed(WeakRef<GameObject>(root));
        } else {
            request->Fail("template '" + address + "' made nothing (its parent is gone)");
        }
    });
    return request;
}

ContentHandle<SpritePtr> RemoteContent::LoadSprite(const std::string& address) {
    auto request = std::make_shared<ContentRequest<SpritePtr>>();
    SpriteLibrary::Current().LoadAsync(address, [request, address](SpritePtr sprite) {
        if (sprite) {
            request->Succeed(std::move(sprite));
        } else {
            request->Fail("no sprite at '" + address + "'");
        }
    });
    return request;
}

ContentHandle<std::string> RemoteContent::LoadText(const std::string& address) {
    return Later<std::string>([address](ContentRequest<std::string>& request) {
        // The text is read when the answer is due, not at the call. Only a missing value fails; an
        // empty text would succeed.
        if (std::optional<std::string> text = Resources::LoadText(address)) {
            request.Succeed(std::move(*text));
        } else {
            request.Fail("no text at '" + address + "'");
        }
    });
}

} // namespace engine
