// Cloud sign-in and the cloud copy of the save: the three credential sign-ins and the sign-out, the post
// of "Main" and the "Map_" + island documents, the check after an interactive sign-in, the island reads of
// a cloud restore, and the deletion of the cloud copy with the reset of the device.
#include "core/container/ManagerContainer.h"
#include "core/frame/SceneLoader.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperMap.h"
#include "engine/base/Log.h"
#include "engine/io/OrderedFileWriter.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/WeakRef.h"
#include "engine/serial/JsonRecord.h"
#include "engine/services/SecureStore.h"
#include "platform/AccountTransactionController.h"
#include "platform/AppleSignInController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/GoogleSignInController.h"
#include "platform/ISaveChooser.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace game {

namespace {

// Signs the player in to the cloud with a provider's credential and moves the save between the
// device and per-user documents, one for the main record and one per island. A sign-in stores
// firebaseUser, which posting, restoring and deleting all require. SaveDataToDatabase reads the
// main document: if it is missing, the device save is posted; if it is there, LoadMapCloud reads
// the islands one by one and hands the assembled record to the save chooser. Asynchronous answers
// reach the facade through a WeakRef and do nothing once it is gone. Deletion removes the
// documents and resets the device when the main one is gone.
constexpr const char* MAIN_COLLECTION = "Main";
constexpr const char* DATA_FIELD = "data";
constexpr const char* NO_DATABASE = "Can't connect to database.";

std::string MapCollection(int mapId) {
    // Builds one collection name per island, with the user id as the document name inside it:
    // island 3 gives "Map_3".
    return std::string("Map_").append(std::to_string(mapId));
}

// The record as the save file holds it: no tutorial in progress, whatever the live record says.
std::string RecordJson(GameData& data) {
    // The flag is cleared in the live record itself, so both the normal and the throwing path must
    // put the old value back; otherwise a post would end a running tutorial.
    const bool playing = std::exchange(data.isPlayingTutorial, false);
    std::string json;
    try {
        json = engine::JsonRecord::ToJson(data);
    } catch (...) {
        data.isPlayingTutorial = playing;
        throw;
    }
    data.isPlayingTutorial = playing;
    return json;
}

// Puts the set-aside islands back into the record on every path out.
struct MapsAside {
    // Takes the islands out so that the main text is written without them, since each island has
    // its own document. The explicit empty list matters because a moved-from list has no
    // guaranteed content.
    explicit MapsAside(GameData& data)
        : record(data)
        , maps(std::move(data.maps)) {
        data.maps = MapStateList{};
    }
    // Runs during unwinding too, so a failed serialization cannot leave the live record without
    // its islands. The record must outlive this guard, which holds it by reference.
    ~MapsAside() { record.maps = std::move(maps); }
    // A copy would hold a second list and overwrite the record's islands again when destroyed.
    MapsAside(const MapsAside&) = delete;
    MapsAside& operator=(const MapsAside&) = delete;
    GameData& record;
    MapStateList maps;
};

} // namespace

// ---- Sign-in ----

void FirebaseServiceController::SignInWithCredential(
    const std::optional<engine::CloudAuth::Credential>& credential, const std::string& credentialError,
    const std::string& source, TextCallback successCallback, TextCallback failCallback) {
    const std::string errorText = "SignInWithCredentialAsync encountered an error";
    // Collects every reason the sign-in cannot begin, so that the block at the end reports them in
    // one place. Readiness is tested first and therefore hides a credential error.
    std::optional<std::string> startError;
    if (!firebaseAuthReady) {
        startError = "the authentication service is not ready";
    } else if (!credential) {
        startError = credentialError;
    } else {
        // The answer may arrive after the facade is destroyed; in that case neither callback runs.
        engine::WeakRef<FirebaseServiceController> self(this);
        startError = engine::CloudAuth::Current().SignInWithCredentialAsync(
            *credential,
            [self, source, errorText, successCallback, failCallback](
                engine::CloudAuth::Status status, const engine::CloudUser& user, const std::string& fault) {
                FirebaseServiceController* facade = self.Get();
                if (facade == nullptr) return;
                if (status == engine::CloudAuth::Status::Cancelled) {
                    engine::Log::Info("SignInWithCredentialAsync was canceled.");
                    if (failCallback) failCallback("SignInWithCredentialAsync was canceled.");
                    return;
                }
                if (status == engine::CloudAuth::Status::Faulted) {
                    const std::string text = errorText + ": " + fault;
                    // Only a Facebook fault is logged here; for the other sources the text goes to
                    // failCallback alone.
                    if (source == "facebook") engine::Log::Error(text);
                    if (failCallback) failCallback(text);
                    return;
                }
                // User and source are stored before successCallback runs, so a callback that goes
                // on to SaveDataToDatabase already passes its IsSignedIn test.
                facade->firebaseUser = user;
                facade->signInSource = source;
                if (source == "facebook") {
                    engine::Log::Info("User signed in successfully: " + user.displayName + " (" +
                                      user.userId + ")");
                } else {
                    engine::Log::Info("SignInWithCredentialAsync completed: " + user.userId);
                }
                if (successCallback) successCallback("Logged in successfully");
                LogSignIn(source);
            });
    }
    if (startError) {
        engine::Log::Error("cloud sign-in could not start: " + *startError);
        // The caller gets the general text; the exact reason is only in the log.
        if (failCallback) failCallback(errorText);
    }
}

void FirebaseServiceController::SignInWithFBToken(const std::string& token, TextCallback successCallback,
                                                  TextCallback failCallback) {
    std::string error;
    // A failed credential is not handled here: the empty optional and its error text travel on to
    // SignInWithCredential, which reports them through failCallback.
    const auto credential =
        engine::CloudAuth::MakeCredential(engine::CloudAuth::FACEBOOK, token, {}, {}, &error);
    SignInWithCredential(credential, error, "facebook", std::move(successCallback), std::move(failCallback));
}

void FirebaseServiceController::SignInWithAppleId(const std::string& identityToken,
                                                  const std::string& authorizationCode,
                                                  const std::string& rawNonce, TextCallback successCallback,
                                                  TextCallback failCallback) {
    std::string error;
    // Apple's credential also carries the authorization code and the raw nonce, which the other
    // two providers leave empty.
    const auto credential = engine::CloudAuth::MakeCredential(engine::CloudAuth::APPLE, identityToken,
                                                              authorizationCode, rawNonce, &error);
    SignInWithCredential(credential, error, "apple", std::move(successCallback), std::move(failCallback));
}

void FirebaseServiceController::SignInWithGoogle(const std::string& googleIdToken,
                                                 TextCallback successCallback, TextCallback failCallback) {
    std::string error;
    const auto credential =
        engine::CloudAuth::MakeCredential(engine::CloudAuth::GOOGLE, googleIdToken, {}, {}, &error);
    SignInWithCredential(credential, error, "google", std::move(successCallback), std::move(failCallback));
}

void FirebaseServiceController::SignOutAuth() {
    engine::CloudAuth::Current().SignOut();
}

// ---- The cloud copy ----

void FirebaseServiceController::PostData(bool pushAllMap) {
    if (!IsSignedIn()) {
        engine::Log::Info("firebaseUser or firebaseUser.UserId is null");
        return;
    }
    // Every document of this post belongs to the user signed in now, whatever happens next.
    const std::string userId = firebaseUser->userId;
    DataController* data = ManagerContainer::FindManager<DataController>();
    GameData* record = data != nullptr ? data->gameData() : nullptr;
    if (record == nullptr) {
        engine::Log::Error("PostData: there is no saved game to post");
        return;
    }
    std::string mainText;
    std::vector<std::pair<int, std::string>> islands;
    // All texts are produced before anything is queued, so an exception from one island drops the
    // whole post rather than sending half of it.
    try {
        // From here to the end of the try block the record's own island list is empty, which is
        // why the loop below walks aside.maps.
        MapsAside aside(*record);
        mainText = RecordJson(*record);
        const auto has = [&islands](int id) {
            return std::any_of(islands.begin(), islands.end(),
                               [id](const auto& island) { return island.first == id; });
        };
        if (pushAllMap) {
            // Islands in memory go first, because the live state takes precedence over what
            // GetMapDataJSON returns. Null entries are skipped, and of two entries with the same
            // id the first is kept.
            for (const auto& map : aside.maps) {
                if (map && !has(map->id)) islands.emplace_back(map->id, engine::JsonRecord::ToJson(*map));
            }
            const int count = ConfigWrapperMap::MaxMap();
            // Fills the gaps up to MaxMap. With MaxMap 4 and islands 2 and 3 in memory, the list
            // becomes 2, 3, 1, 4.
            for (int id = 1; id <= count; ++id) {
                if (!has(id)) islands.emplace_back(id, data->GetMapDataJSON(id));
            }
        } else {
            const MapState* current = DataWrapperInfo::CurrentMap();
            // Caught below like a serialization error, so without a current island not even the
            // main document is posted.
            if (current == nullptr) throw std::runtime_error("there is no current island");
            islands.emplace_back(PlayerPrefController::CurrentMap(), engine::JsonRecord::ToJson(*current));
        }
    } catch (const std::exception& e) {
        // The guard has already put the islands back when this handler runs, so returning here
        // leaves the record whole.
        engine::Log::Error(std::string("PostData: ") + e.what());
        return;
    }
    ++cloudPosts;
    // One writer takes the posts in the order they were made, so an older copy never lands last.
    const std::filesystem::path folder = engine::CloudDocuments::Current().Folder();
    // The job owns copies of the folder, the user id and the texts, so it depends on neither the
    // live record nor this facade when it runs.
    engine::OrderedFileWriter::Instance().Run(
        folder / MAIN_COLLECTION / userId,
        [folder, userId, mainText = std::move(mainText), islands = std::move(islands)](std::string& error) {
            bool ok = true;
            const auto set = [&](const std::string& collection, const std::string& text) {
                std::string why;
                if (engine::CloudDocuments::Set(folder, collection, userId, {{DATA_FIELD, text}}, &why))
                    return;
                // One failed document does not stop the others. The error keeps just the latest
                // failure: if "Main" and "Map_2" both fail, it names "Map_2", while ok stays
                // false.
                ok = false;
                error = collection + ": " + why;
            };
            set(MAIN_COLLECTION, mainText);
            for (const auto& [id, text] : islands)
                set(MapCollection(id), text);
            return ok;
        });
}

void FirebaseServiceController::SaveDataToDatabase(SaveSuccess successCallback, TextCallback failCallback) {
    if (!IsSignedIn()) {
        if (failCallback) failCallback(NO_DATABASE);
        return;
    }
    // The id is fixed at the start and passed along to the island reads, so one restore cannot mix
    // the documents of two users.
    const std::string userId = firebaseUser->userId;
    engine::WeakRef<FirebaseServiceController> self(this);
    auto started = engine::CloudDocuments::Current().GetAsync(
        MAIN_COLLECTION, userId,
        [self, userId, successCallback, failCallback](engine::CloudDocuments::Status status,
                                                      const engine::CloudDocuments::Snapshot& snapshot,
                                                      const std::string& fault) {
            FirebaseServiceController* facade = self.Get();
            if (facade == nullptr) return;
            // A cancelled read says as little as a faulted one: it is reported as one, not left unanswered.
            if (status != engine::CloudDocuments::Status::Completed) {
                const std::string why = status == engine::CloudDocuments::Status::Cancelled
                                            ? std::string("the read was cancelled")
                                            : fault;
                if (failCallback) failCallback(std::string("Can't connect to database: ") + why);
                return;
            }
            // May be null; that matters only on the path without a cloud copy, where the device
            // save is needed.
            DataController* data = ManagerContainer::FindManager<DataController>();
            if (snapshot.exists) {
                const auto field = snapshot.fields.find(DATA_FIELD);
                // Preset for a document without the data field; when the field exists, the parser
                // is given this string for its own message.
                std::string error = "the document has no data";
                std::optional<GameData> cloud;
                if (field != snapshot.fields.end())
                    cloud = engine::JsonRecord::FromJson<GameData>(field->second, &error);
                if (!cloud) {
                    // Neither save is touched: the device keeps its own and the cloud copy stays as it is.
                    engine::Log::Error("the cloud save does not read: " + error);
                    if (failCallback) failCallback(std::string("Can't connect to database: ") + error);
                    return;
                }
                // Must come before LoadMapCloud: a read that cannot start ends the restore at once
                // and closes the chooser, and a Wait after that would follow the close.
                if (ISaveChooser* chooser = ISaveChooser::Slot().Get()) chooser->Wait();
                facade->LoadMapCloud(std::make_shared<GameData>(std::move(*cloud)), 1, userId);
                // Reported once the island reads have been set going. Their outcome goes to the
                // chooser, through Show or OnClickClose, and not to this callback.
                if (successCallback) successCallback("Data has loaded", false);
                return;
            }
            if (data == nullptr) {
                if (failCallback) failCallback(NO_DATABASE);
                return;
            }
            // Precedes the post because PostData(true) takes the islands held in the record first.
            // PostData returns nothing, so the success below means the post was requested, not
            // that the documents were written.
            data->LoadAllMap();
            facade->PostData(true);
            if (successCallback) successCallback("Data has saved", true);
        });
    if (started) {
        engine::Log::Error("the cloud save could not be read: " + *started);
        if (failCallback) failCallback(NO_DATABASE);
    }
}

void FirebaseServiceController::LoadMapCloud(std::shared_ptr<GameData> cloudGameData, int mapId) {
    if (!IsSignedIn()) {
        EndRestore("nobody is signed in");
        return;
    }
    // Fixes the user for the whole chain; the overload with a user id does not look at
    // firebaseUser again.
    LoadMapCloud(std::move(cloudGameData), mapId, firebaseUser->userId);
}

void FirebaseServiceController::LoadMapCloud(std::shared_ptr<GameData> cloudGameData, int mapId,
                                             std::string userId) {
    engine::WeakRef<FirebaseServiceController> self(this);
    const std::string collection = MapCollection(mapId);
    // Each answer starts the next read, so just one is pending at a time and the islands are
    // appended in id order. The callbacks share ownership of the record, which keeps it alive
    // between reads.
    auto started = engine::CloudDocuments::Current().GetAsync(
        collection, userId,
        [self, cloudGameData, mapId, userId, collection](engine::CloudDocuments::Status status,
                                                         const engine::CloudDocuments::Snapshot& snapshot,
                                                         const std::string& fault) {
            FirebaseServiceController* facade = self.Get();
            if (facade == nullptr) return;
            if (status != engine::CloudDocuments::Status::Completed) {
                facade->EndRestore(collection + (status == engine::CloudDocuments::Status::Cancelled
                                                     ? std::string(" was cancelled")
                                                     : " faulted: " + fault));
                return;
            }
            // A missing document is not a failure: the island is simply left out. With MaxMap 3
            // and no "Map_2", the chooser gets islands 1 and 3.
            if (snapshot.exists) {
                const auto field = snapshot.fields.find(DATA_FIELD);
                std::string error = "the document has no data";
                std::optional<MapState> island;
                if (field != snapshot.fields.end())
                    island = engine::JsonRecord::FromJson<MapState>(field->second, &error);
                if (!island) {
                    // Offering a copy without this island would let the choice delete the device's.
                    facade->EndRestore(collection + " does not hold an island: " + error);
                    return;
                }
                // Appends to the list that came with the main document; PostData writes that
                // document with its islands set aside, so for such a copy the list starts empty.
                cloudGameData->maps.push_back(std::make_shared<MapState>(std::move(*island)));
            }
            // With MaxMap 3, the answers for islands 1 and 2 start another read, and the answer
            // for island 3 falls through to the chooser.
            if (mapId < ConfigWrapperMap::MaxMap()) {
                facade->LoadMapCloud(cloudGameData, mapId + 1, userId);
                return;
            }
            if (ISaveChooser* chooser = ISaveChooser::Slot().Get()) {
                // The record is offered only after the last island has been handled; nothing in
                // this chain writes it to the device.
                chooser->Show(cloudGameData);
            } else {
                engine::Log::Error("the cloud save was read, but there is no save chooser to offer it");
            }
        });
    if (started) EndRestore(collection + " could not be read: " + *started);
}

void FirebaseServiceController::EndRestore(const std::string& why) {
    engine::Log::Error("The cloud save could not be restored (" + why + "); both saves stay as they are");
    // Releases the chooser that SaveDataToDatabase put into waiting; without this call a failed
    // restore would leave it there.
    if (ISaveChooser* chooser = ISaveChooser::Slot().Get()) chooser->OnClickClose();
}

// ---- Deletion ----

const std::vector<std::string>& FirebaseServiceController::SignInCredentialKeys() {
    // Built once, on the first call, and returned by reference, so a credential key added here is
    // also deleted by the account reset.
    static const std::vector<std::string> keys = {
        GoogleSignInController::TOKEN_KEY, AppleSignInController::APPLE_TOKEN,
        AppleSignInController::APPLE_AUTH_CODE, AppleSignInController::APPLE_RAW_NONCE};
    return keys;
}

void FirebaseServiceController::DeleteAccount() {
    if (!IsSignedIn()) {
        engine::Log::Info("firebaseUser or firebaseUser.UserId is null");
        return;
    }
    const std::string userId = firebaseUser->userId;
    engine::CloudDocuments& documents = engine::CloudDocuments::Current();
    engine::WeakRef<FirebaseServiceController> self(this);
    // Only this deletion has a callback, so the main document alone decides whether the device is
    // reset. If it cannot start, the islands are left in place too.
    auto started = documents.DeleteAsync(
        MAIN_COLLECTION, userId, [self](engine::CloudDocuments::Status status, const std::string& fault) {
            if (auto* facade = self.Get()) facade->ReloadAfterDeleteAcc(status, fault);
        });
    if (started) {
        engine::Log::Error("can't delete data: " + *started);
        return;
    }
    const int count = ConfigWrapperMap::MaxMap();
    // Started without waiting for the main document or for each other. An island document that
    // remains does not count as a save, because SaveDataToDatabase looks for the main one, and a
    // first-time post writes islands 1 to MaxMap again.
    for (int id = 1; id <= count; ++id)
        documents.DeleteAsync(MapCollection(id), userId);
}

void FirebaseServiceController::ReloadAfterDeleteAcc(engine::CloudDocuments::Status status,
                                                     const std::string& fault) {
    if (status == engine::CloudDocuments::Status::Faulted) {
        engine::Log::Error("can't delete data: " + fault);
        return;
    }
    // A cancelled deletion ends here without a log entry and leaves the device as it was.
    if (status != engine::CloudDocuments::Status::Completed) return;
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    for (const std::string& key : SignInCredentialKeys())
        engine::SecureStore::Delete(key);
    DataController* data = ManagerContainer::FindManager<DataController>();
    if (data != nullptr) {
        // The save files only: other files of the folder, and anything in its folders, stay.
        data->DeleteSaveFiles();
        // Resets the record in memory after its files are gone, so that the SaveData call further
        // down does not write the old progress back.
        data->ResetData();
    }
    if (auto* overlay = AccountTransactionController::Instance()) {
        overlay->LogOut();
    } else {
        // Without the overlay nobody else clears the user here, and a later PostData would create
        // the deleted documents again.
        firebaseUser.reset();
        signInSource.clear();
    }
    // Follows both the reset and the log-out, so it starts from the fresh record with nobody
    // signed in.
    if (data != nullptr) data->SaveData(true);
    if (auto* scenes = SceneLoader::Slot().Get()) {
        // Comes last, once preferences, credentials, record and sign-in state are cleared, so the
        // new scene does not start from the old account's data.
        scenes->LoadScene("Reset", true, true);
    } else {
        engine::Log::Error("FirebaseServiceController: no scene controller to load Reset");
    }
}

} // namespace game
