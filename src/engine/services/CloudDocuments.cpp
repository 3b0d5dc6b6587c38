// The document-store stand-in: documents as whole JSON files.
#include "engine/services/CloudDocuments.h"

#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileSystem.h"
#include "engine/io/OrderedFileWriter.h"
#include "engine/scene/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

namespace {
// Writers on other threads and readers on the main thread meet here.
std::mutex& DocumentLock() {
    // Built on the first call, which C++ makes thread-safe. One mutex covers all folders and
    // documents, so Read, Set and the file removal in DeleteAsync exclude one another even when
    // they touch different files.
    static std::mutex lock;
    return lock;
}

std::filesystem::path DocumentPath(const std::filesystem::path& folder, const std::string& collection,
                                   const std::string& id) {
    // The suffix is appended, not swapped in, so the id "a.b" becomes "a.b.json". Nothing is
    // checked here: callers test both names with IsPlainName first, which keeps the path inside
    // `folder`.
    return folder / collection / (id + ".json");
}
} // namespace

CloudDocuments& CloudDocuments::Current() {
    return Engine::Current().Service<CloudDocuments>();
}

std::filesystem::path CloudDocuments::Folder() const {
    if (folder_) return *folder_;
    return DataFolder::Root() / DEFAULT_FOLDER;
}

void CloudDocuments::SetFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
}

bool CloudDocuments::IsPlainName(const std::string& name) {
    // Both slashes are refused on every platform, so a name means the same wherever the store is
    // shared. A std::string can also hold a zero byte, which would cut the path short in system
    // calls that take C strings. "a.b" passes; "a/b" does not.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

std::optional<CloudDocuments::Fields> CloudDocuments::Read(const std::filesystem::path& folder,
                                                           const std::string& collection,
                                                           const std::string& id) {
    if (!IsPlainName(collection) || !IsPlainName(id)) return std::nullopt;
    const std::filesystem::path path = DocumentPath(folder, collection, id);
    std::string text;
    {
        std::lock_guard lock(DocumentLock());
        FileSystem& files = FileSystem::Instance();
        // An absent document is an ordinary result and is not logged. A failed read or text that
        // is not a JSON object also returns none, but leaves an error in the log.
        if (!files.Exists(path)) return std::nullopt;
        std::string error;
        auto bytes = files.ReadAll(path, error);
        if (!bytes) {
            Log::Error("document " + collection + "/" + id + " could not be read: " + error);
            return std::nullopt;
        }
        text = std::move(*bytes);
    }
    // Parsing works on the text taken out of the locked block, so a long document does not hold up
    // writers. The `false` turns exceptions off: malformed text gives a discarded value, tested
    // next.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("document " + collection + "/" + id + " is not a JSON object");
        return std::nullopt;
    }
    Fields fields;
    for (const auto& [name, value] : json.items()) {
        // Strings come out bare and other types as their JSON text: the number 7 becomes "7" and
        // the array [1,2] becomes "[1,2]". Set writes string values only, so other types come from
        // files made some other way.
        fields[name] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return fields;
}

bool CloudDocuments::Set(const std::filesystem::path& folder, const std::string& collection,
                         const std::string& id, const Fields& fields, std::string* error) {
    std::string why;
    if (!IsPlainName(collection) || !IsPlainName(id)) {
        why = "a document needs a plain collection and id";
    } else {
        // Starting from an explicit object makes empty `fields` write "{}". A default json value
        // would be written as "null", which Read rejects.
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [name, value] : fields)
            json[name] = value;
        std::lock_guard lock(DocumentLock());
        FileSystem& files = FileSystem::Instance();
        // The collection's folder has to exist before the file can be written into it. Names and
        // values must be valid UTF-8, since dump() throws on anything else.
        if (files.CreateFolders(folder / collection, why)) {
            if (files.WriteAtomically(DocumentPath(folder, collection, id), json.dump(), why)) return true;
        }
    }
    if (error) *error = why;
    return false;
}

std::vector<std::string> CloudDocuments::List(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A store that has no folder yet gives an empty list, not an error.
    if (!std::filesystem::is_directory(folder, ec)) return names;
    for (const auto& collection : std::filesystem::directory_iterator(folder, ec)) {
        if (!collection.is_directory(ec)) continue;
        for (const auto& file : std::filesystem::directory_iterator(collection.path(), ec)) {
            const std::string name = file.path().filename().string();
            if (!file.is_regular_file(ec) || !name.ends_with(".json")) continue;
            // The 5 is the length of ".json": "42.json" in the folder "players" is listed as
            // "players/42".
            names.push_back(collection.path().filename().string() + "/" + name.substr(0, name.size() - 5));
        }
    }
    // Directory iteration has no specified order, so sorting is what makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> CloudDocuments::GetAsync(const std::string& collection, const std::string& id,
                                                    ReadDone done) {
    // A bad name is reported by the return value alone, and `done` is never called for it.
    if (!IsPlainName(collection) || !IsPlainName(id)) return "a document needs a plain collection and id";
    // The folder is fixed when the read is asked for, so a later SetFolder does not redirect it,
    // while the contents are read only when the answer comes. The callback captures copies and not
    // `this`, so it does not depend on the service still existing.
    const std::filesystem::path folder = Folder();
    reads.Answer([folder, collection, id, done = std::move(done)](StandInBehaviour::Outcome outcome,
                                                                  const std::string& text) {
        if (!done) return;
        switch (outcome) {
        case StandInBehaviour::Outcome::Succeed: {
            // A read sees the writes made before it, as the service's own local cache does: posts still
            // queued on the background writer land first.
            OrderedFileWriter::Instance().WaitUntilIdle();
            Snapshot snapshot;
            // A document that is absent or unreadable still answers Completed, with `exists`
            // false; Faulted is kept for the scripted failure.
            if (auto fields = Read(folder, collection, id)) {
                snapshot.exists = true;
                snapshot.fields = std::move(*fields);
            }
            done(Status::Completed, snapshot, {});
            break;
        }
        case StandInBehaviour::Outcome::Cancel:
            done(Status::Cancelled, {}, {});
            break;
        default:
            done(Status::Faulted, {}, text);
            break;
        }
    });
    return std::nullopt;
}

std::optional<std::string> CloudDocuments::DeleteAsync(const std::string& collection, const std::string& id,
                                                       DeleteDone done) {
    if (!IsPlainName(collection) || !IsPlainName(id)) return "a document needs a plain collection and id";
    // The path is settled at the call, as in GetAsync. Deletions are answered by the same `reads`
    // script, so a setting such as "hold" affects both.
    const std::filesystem::path path = DocumentPath(Folder(), collection, id);
    reads.Answer([path, done = std::move(done)](StandInBehaviour::Outcome outcome, const std::string& text) {
        switch (outcome) {
        case StandInBehaviour::Outcome::Succeed: {
            // A deletion comes after the writes made before it, which would otherwise bring it back.
            OrderedFileWriter::Instance().WaitUntilIdle();
            std::string error;
            bool removed = true;
            {
                // The wait above must stay outside this lock: a queued write that calls Set needs
                // the lock to finish, and waiting for it while holding the lock would never end.
                std::lock_guard lock(DocumentLock());
                FileSystem& files = FileSystem::Instance();
                // `removed` starts out true, so deleting a document that is not there completes
                // normally; only a failed Remove turns it false.
                if (files.Exists(path)) removed = files.Remove(path, error);
            }
            // The lock's block has ended by now, so `done` may itself call Read or Set. Under the
            // lock that would take the same std::mutex twice on one thread.
            if (done) {
                if (removed)
                    done(Status::Completed, {});
                else
                    done(Status::Faulted, error);
            }
            break;
        }
        case StandInBehaviour::Outcome::Cancel:
            if (done) done(Status::Cancelled, {});
            break;
        default:
            if (done) done(Status::Faulted, text);
            break;
        }
    });
    return std::nullopt;
}

std::optional<std::string> CloudDocuments::Check(const std::string& setting, const std::string& value) {
    if (setting == "folder") {
        if (value.empty()) return std::string("\"folder\" needs a path");
        return std::nullopt;
    }
    // A scratch object tests the setting without touching `reads`, and its error text is extended
    // with the one choice that belongs to this class.
    StandInBehaviour check;
    if (auto error = check.Apply(setting, value)) return *error + " or folder PATH";
    return std::nullopt;
}

std::optional<std::string> CloudDocuments::Apply(const std::string& setting, const std::string& value) {
    if (auto error = Check(setting, value)) return error;
    if (setting == "folder") {
        // A relative folder is taken from the data folder.
        const std::filesystem::path folder(value);
        SetFolder(folder.is_absolute() ? folder : DataFolder::Root() / folder);
    } else {
        // The returned error is not looked at because Check has just tried the same setting.
        reads.Apply(setting, value);
    }
    return std::nullopt;
}

} // namespace engine
