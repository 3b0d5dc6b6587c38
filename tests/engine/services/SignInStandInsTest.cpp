// The stand-ins of the sign-in services, the document store and the secure credential store: which
// settings read, where the documents live and which names they take, and what the sealed store gives back.
#include "engine/io/DataFolder.h"
#include "engine/services/CloudAuth.h"
#include "engine/services/CloudDocuments.h"
#include "engine/services/GoogleSignIn.h"
#include "engine/services/SecureStore.h"
#include "engine/services/StandIns.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

class SignInStandInsTest : public testsupport::EngineFixture {
protected:
    testsupport::TempDataFolder folder;
};

TEST_F(SignInStandInsTest, TheirSettingsReadOrAreRefusedWithTheReason) {
    struct Case {
        const char* service;
        const char* line;
        const char* fault; // none: accepted
    };
    const Case cases[] = {
        {"auth", "name Ana Lima", nullptr},
        {"auth", "email ana@example.com", nullptr},
        {"auth", "fail auth/network-request-failed", nullptr},
        {"documents", "folder shared", nullptr},
        {"documents", "delay 1", nullptr},
        {"google", "refuse no Play services", nullptr},
        {"google", "account second", nullptr},
        {"facebook", "picture none", nullptr},
        {"facebook", "user 4242", nullptr},
        {"facebook", "initfail offline", nullptr},
        {"auth", "name", "needs a text"},
        {"documents", "folder", "needs a path"},
        {"google", "refuse", "needs a text"},
        {"facebook", "picture", "needs a value"},
        {"auth", "maybe", "unknown setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + c.line);
        const std::string line = c.line;
        // Split at the first space only, so a value may hold spaces: "refuse no Play services"
        // gives "refuse" and "no Play services". Without a space the whole line is the setting and
        // the value is empty.
        const std::size_t space = line.find(' ');
        const std::string setting = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        // The same setting goes through both entry points, already split for Check and as a raw
        // line for ApplyLine, and they must agree on accepting it.
        const auto checked = engine::StandIns::Check(c.service, setting, value);
        const auto applied = engine::StandIns::ApplyLine(c.service, c.line);
        if (c.fault == nullptr) {
            EXPECT_EQ(checked, std::nullopt);
            EXPECT_EQ(applied, std::nullopt);
        } else {
            ASSERT_TRUE(checked && applied);
            // Only a part of the reason is compared, so its wording can grow around that part.
            EXPECT_NE(checked->find(c.fault), std::string::npos) << *checked;
        }
    }
    EXPECT_EQ(engine::CloudAuth::Current().displayName, "Ana Lima");
    EXPECT_EQ(engine::GoogleSignIn::Current().account, "second");
    // A relative folder is taken from the data folder, so installs can name one they share.
    EXPECT_EQ(engine::CloudDocuments::Current().Folder(), engine::DataFolder::Root() / "shared");
}

TEST_F(SignInStandInsTest, DocumentsAreWholeFilesUnderPlainNamesOnly) {
    auto& documents = engine::CloudDocuments::Current();
    EXPECT_EQ(documents.Folder(), engine::DataFolder::Root() / "cloud/documents");
    ASSERT_TRUE(engine::CloudDocuments::Set(documents.Folder(), "Main", "u1", {{"data", "{\"level\":3}"}}));
    // The second write has other fields under the same name; if it were merged, "data" would still
    // be there in the read below.
    ASSERT_TRUE(engine::CloudDocuments::Set(documents.Folder(), "Main", "u1", {{"other", "x"}}));
    EXPECT_EQ(engine::CloudDocuments::Read(documents.Folder(), "Main", "u1"),
              (engine::CloudDocuments::Fields{{"other", "x"}}))
        << "set whole, never merged";

    // A name that would leave its collection is refused before anything is read or written.
    for (const char* bad : {"../escape", "a/b", "..", ""}) {
        SCOPED_TRACE(bad);
        std::string error;
        // The bad name is tried in either place, as the collection and as the document, since both
        // become part of a path.
        EXPECT_FALSE(engine::CloudDocuments::Set(documents.Folder(), bad, "u1", {{"data", "x"}}, &error));
        EXPECT_FALSE(engine::CloudDocuments::Set(documents.Folder(), "Main", bad, {{"data", "x"}}, &error));
        // A value returned here is the refusal, given at once, so the empty callback is never
        // needed. An accepted call returns nothing, as the read below shows.
        EXPECT_TRUE(documents.GetAsync("Main", bad, {}).has_value());
        EXPECT_TRUE(documents.DeleteAsync(bad, "u1").has_value());
    }
    // The only document is the one written at the top: no refused write left anything behind.
    EXPECT_EQ(engine::CloudDocuments::List(documents.Folder()), std::vector<std::string>{"Main/u1"});

    // Reads answer on a later frame with the document as it is then.
    std::optional<bool> exists;
    // Nothing was ever stored under Map_1. That is still a completed read; absence is told by
    // snapshot.exists and not by the status.
    ASSERT_FALSE(
        documents.GetAsync("Map_1", "u1", [&](auto status, const auto& snapshot, const std::string&) {
            EXPECT_EQ(status, engine::CloudDocuments::Status::Completed);
            exists = snapshot.exists;
        }));
    // Tests that the optional is still empty, that is, not answered yet. After the frame it must
    // hold a value, and that value must be false.
    EXPECT_FALSE(exists);
    Frames(1);
    EXPECT_EQ(exists, false);
}

TEST_F(SignInStandInsTest, TheSecureStoreGivesBackOnlyWhatItSealed) {
    using engine::SecureStore;
    EXPECT_FALSE(SecureStore::Get("GoogleTokenId"));
    // Both values contain the word "secret", so one search through the file's text covers the two
    // of them.
    ASSERT_TRUE(SecureStore::Set("GoogleTokenId", "gid.secret-token"));
    ASSERT_TRUE(SecureStore::Set("apple_token", "apple.secret"));
    EXPECT_EQ(SecureStore::Get("GoogleTokenId"), "gid.secret-token");

    const auto file = SecureStore::Folder() / SecureStore::FILE_NAME;
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_EQ(text.str().find("secret"), std::string::npos) << "nothing in the clear";

    // A value moved under another name, or changed, does not open: it reads as none, and the log names
    // only the key.
    nlohmann::json entries = nlohmann::json::parse(text.str());
    // Puts a validly sealed value under the wrong key. It must not open, so the sealing has to
    // depend on the name as well as on the content.
    entries["GoogleTokenId"] = entries["apple_token"];
    std::string changed = entries["apple_token"].get<std::string>();
    // Swaps one character in the middle. Writing 'B' over an 'A' and 'A' over anything else makes
    // sure that the text really changes.
    changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
    entries["apple_token"] = changed;
    // The temporary stream closes at the end of the statement, so the edit is on disk before the
    // next Get. That Get must go by the file and not by a remembered value.
    std::ofstream(file, std::ios::trunc) << entries.dump();
    EXPECT_FALSE(SecureStore::Get("GoogleTokenId"));
    EXPECT_FALSE(SecureStore::Get("apple_token"));
    EXPECT_TRUE(log.Contains("\"GoogleTokenId\" does not open"));
    EXPECT_FALSE(log.Contains("secret"));

    // A damaged entry does not block its key: one is overwritten and the other deleted, without
    // either having to open first.
    ASSERT_TRUE(SecureStore::Set("GoogleTokenId", "gid.new"));
    ASSERT_TRUE(SecureStore::Delete("apple_token"));
    EXPECT_EQ(SecureStore::Get("GoogleTokenId"), "gid.new");
    EXPECT_FALSE(SecureStore::Has("apple_token"));
    ASSERT_TRUE(SecureStore::DeleteAll());
    EXPECT_FALSE(SecureStore::Has("GoogleTokenId"));
}

} // namespace
