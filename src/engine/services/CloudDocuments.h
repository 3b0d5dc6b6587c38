// Stand-in for the cloud suite's document store: one JSON file per document, "<collection>/<id>.json",
// under "cloud/documents/" in the data folder, or under the folder that the setting "folder PATH" names so
// that several installs share one store. A document is written whole (set, never merged) and atomically, so
// a reader sees the old document or the new one. Reads and deletions answer on a later frame as scripted
// (succeed, fail TEXT, cancel, hold, delay S); writes land in the order they are made. Per-engine service:
// created on first use, destroyed with the engine; writes may come from any thread.
#pragma once

#include "engine/scene/EngineService.h"
#include "engine/services/StandInBehaviour.h"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class CloudDocuments : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;
    static constexpr const char* DEFAULT_FOLDER = "cloud/documents";

    enum class Status { Completed, Cancelled, Faulted };
    using Fields = std::map<std::string, std::string>;
    struct Snapshot {
        bool exists = false;
        Fields fields;
    };

    static CloudDocuments& Current();

    // Where the documents are: the folder set, else "cloud/documents" in the data folder.
    std::filesystem::path Folder() const;
    void SetFolder(std::filesystem::path folder);

    // A collection or document id names one folder or file: no separators, not "." or "..", not empty.
    static bool IsPlainName(const std::string& name);

    using ReadDone = std::function<void(Status, const Snapshot&, const std::string& fault)>;
    // The document as it is when the answer comes; an error when the read cannot start (a name that is not
    // plain).
    std::optional<std::string> GetAsync(const std::string& collection, const std::string& id, ReadDone done);
    using DeleteDone = std::function<void(Status, const std::string& fault)>;
    std::optional<std::string> DeleteAsync(const std::string& collection, const std::string& id,
                                           DeleteDone done = {});
    // Sets the document whole, on the calling thread. False with the error when it could not be written.
    static bool Set(const std::filesystem::path& folder, const std::string& collection, const std::string& id,
                    const Fields& fields, std::string* error = nullptr);
    // The document as the disk holds it now (tests and the summary); none when absent or unreadable.
    static std::optional<Fields> Read(const std::filesystem::path& folder, const std::string& collection,
                                      const std::string& id);
    // "<collection>/<id>" of every document, sorted.
    static std::vector<std::string> List(const std::filesystem::path& folder);

    // "succeed", "fail TEXT", "cancel", "hold", "delay S" answer reads and deletions; "folder PATH" moves
    // the store.
    std::optional<std::string> Apply(const std::string& setting, const std::string& value);
    static std::optional<std::string> Check(const std::string& setting, const std::string& value);

    StandInBehaviour reads;

private:
    std::optional<std::filesystem::path> folder_;
};

} // namespace engine
