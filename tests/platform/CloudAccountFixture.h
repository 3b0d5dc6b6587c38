// A booted game with the cloud-services facade, the sign-in overlay with its three providers below it (in
// the order Facebook, Google, Apple), and an island-like scene whose popup layer makes the save chooser.
// The outside services are their stand-ins over the test's data folder.
#pragma once

#include "data/SaveFixture.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperMap.h"
#include "engine/services/CloudAuth.h"
#include "engine/services/CloudDocuments.h"
#include "engine/services/FacebookSignIn.h"
#include "engine/services/GoogleSignIn.h"
#include "engine/services/SecureStore.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "platform/AccountTransactionController.h"
#include "platform/AppleSignInController.h"
#include "platform/FacebookController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/GoogleSignInController.h"
#include "platform/panels/ChooseDataPanel.h"
#include "ui/framework/UIHolder.h"

#include <optional>
#include <string>
#include <vector>

namespace platformtest {

// Puts together a game in which cloud sign-in and cloud saves can be driven frame by frame. Start
// comes first: it boots, loads the island scene with the save chooser, then creates the facade,
// the overlay and the providers, whose pointers are null before that. SignIn then gives the facade
// a user, which Uid relies on. Tests pass an Outcome's callbacks to the facade, step frames and
// compare what was collected, while the document helpers read the cloud folder directly to see
// what was really stored.
class CloudAccountFixture : public testsupport::SaveFixture {
protected:
    // What one sign-in or save check reported, callback by callback.
    struct Outcome {
        std::vector<std::string> successes;
        std::vector<std::string> failures;
        // Stays empty until the Saved callback runs, so "not reported" can be told from false.
        std::optional<bool> firstTime;
        game::FirebaseServiceController::TextCallback Success() {
            // The callback keeps the address of this Outcome. The object must therefore stay
            // alive, and must not be moved, until no callback can come any more.
            return [this](const std::string& m) { successes.push_back(m); };
        }
        game::FirebaseServiceController::TextCallback Failure() {
            return [this](const std::string& m) { failures.push_back(m); };
        }
        game::FirebaseServiceController::SaveSuccess Saved() {
            return [this](const std::string& m, bool first) {
                successes.push_back(m);
                firstTime = first;
            };
        }
    };

    static engine::GameObject* Node(const char* name, engine::GameObject* parent) {
        auto* go = engine::GameObject::Create(name, parent);
        engine::RectTransform::Of(go);
        return go;
    }

    // `beforeServices` runs after the managers and before the facade and the providers register.
    void Start(const std::function<void()>& beforeServices = {}) {
        // The order of the steps below matters: the template has to be registered before the scene
        // that names it is loaded, and the scene has to be up before the services start.
        Boot();
        engine.RegisterTemplate("ChooseDataPanel", [](engine::GameObject* parent) {
            auto* root = Node("ChooseDataPanel", parent);
            auto* panel = root->AddComponent<game::ChooseDataPanel>();
            panel->popup = Node("Popup", root);
            // The lambda reads panel->popup when it is called, so the popup must be set before the
            // first text is made.
            auto text = [&](const char* name) {
                return Node(name, panel->popup.Get())->AddComponent<engine::Text>();
            };
            panel->textLevelLocal = text("TextLevelLocal");
            panel->textGemLocal = text("TextGemLocal");
            panel->textLevelCloud = text("TextLevelCloud");
            panel->textGemCloud = text("TextGemCloud");
            auto* wait = Node("PanelWait", root);
            wait->SetActive(false);
            panel->panelWait = wait;
            return root;
        });
        engine.RegisterScene("Island", [] {
            auto* layer = Node("UIHolder", nullptr);
            layer->AddComponent<engine::Canvas>();
            auto* holder = layer->AddComponent<game::UIHolder>();
            holder->popups = {game::ChooseDataPanel::TemplateOf("ChooseDataPanel")};
            // The chooser stands in both lists, as a popup that can be shown and as one to
            // preload.
            holder->preloadPopups = holder->popups;
        });
        engine.LoadScene("Island");
        Frames(1);
        // The default is an empty function, and calling one throws std::bad_function_call.
        if (beforeServices) beforeServices();
        auto* services = engine::GameObject::Create("Services");
        // Marked on the root, so the facade, the overlay and the providers created below it
        // survive a scene load together.
        engine::GameObject::DontDestroyOnLoad(services);
        facade = engine::GameObject::Create("FirebaseServiceController", services)
                     ->AddComponent<game::FirebaseServiceController>();
        auto* root = engine::GameObject::Create("AccountTransactionController", services);
        overlay = root->AddComponent<game::AccountTransactionController>();
        auto* panel = engine::GameObject::Create("Panel", root);
        overlay->transactionStatus = engine::GameObject::Create("Title", panel)->AddComponent<engine::Text>();
        overlay->detailStatus = engine::GameObject::Create("Detail", panel)->AddComponent<engine::Text>();
        // Switched off only after both texts have been attached, so they are created under an
        // active panel.
        panel->SetActive(false);
        overlay->panel = panel;
        facebook =
            engine::GameObject::Create("FacebookController", root)->AddComponent<game::FacebookController>();
        google = engine::GameObject::Create("GoogleSignInController", root)
                     ->AddComponent<game::GoogleSignInController>();
        apple = engine::GameObject::Create("AppleSignInController", root)
                    ->AddComponent<game::AppleSignInController>();
        Frames(3); // the suite's dependency check and the providers' start-up answers
        // A failed ASSERT leaves only the function it stands in: Start returns, but the test body
        // that called it goes on. This form also requires the function to return void.
        ASSERT_TRUE(facade->firebaseAuthReady);
    }

    // Signs in with Google's credential through the facade and steps until it answered.
    void SignIn(const std::string& token = "google-token") {
        // Local to this call, although the callbacks point to it; that works because the answer
        // arrives in the single frame stepped below.
        Outcome outcome;
        facade->SignInWithGoogle(token, outcome.Success(), outcome.Failure());
        Frames(1);
        ASSERT_EQ(outcome.successes.size(), 1u);
    }
    // Reads through firebaseUser, so a sign-in must have succeeded first.
    std::string Uid() const { return facade->firebaseUser->userId; }

    std::filesystem::path Documents() const { return engine::CloudDocuments::Current().Folder(); }
    // A document's "data" field once every post has landed; none when absent.
    std::optional<std::string> DocumentData(const std::string& collection, const std::string& uid) {
        // Posts are written by a queue in the background. Without this wait the read could find an
        // older document or none.
        engine::OrderedFileWriter::Instance().WaitUntilIdle();
        auto fields = engine::CloudDocuments::Read(Documents(), collection, uid);
        // A document without a "data" field is treated like a missing one.
        if (!fields || !fields->count("data")) return std::nullopt;
        return fields->at("data");
    }
    // The collections that hold a document of the user.
    std::vector<std::string> CollectionsOf(const std::string& uid) {
        engine::OrderedFileWriter::Instance().WaitUntilIdle();
        std::vector<std::string> found;
        for (const std::string& name : engine::CloudDocuments::List(Documents())) {
            // Names have the form collection/uid, so "Map_1/abc" yields "Map_1" for the user
            // "abc". The slash in the suffix keeps a user "xabc" from matching too.
            if (name.ends_with("/" + uid)) found.push_back(name.substr(0, name.find('/')));
        }
        // The order is the one List gives. Tests compare it with sorted names, so they depend on
        // List being sorted as text.
        return found;
    }
    static std::vector<std::string> AllCollections() {
        std::vector<std::string> names{"Main"};
        for (int id = 1; id <= game::ConfigWrapperMap::MaxMap(); ++id)
            names.push_back("Map_" + std::to_string(id));
        // Sorted as text, not by number: with ten islands "Map_10" would come before "Map_2".
        std::sort(names.begin(), names.end());
        return names;
    }

public:
    // Writes into the cloud folder without going through the facade, which lets a test plant a
    // copy the game did not post. It is public because a free function in the save tests calls it.
    static void PutDocument(const std::string& collection, const std::string& uid, const std::string& data) {
        ASSERT_TRUE(engine::CloudDocuments::Set(engine::CloudDocuments::Current().Folder(), collection, uid,
                                                {{"data", data}}));
    }

protected:
    // These five are plain pointers to components that belong to their game objects; the fixture
    // does not delete them.
    game::FirebaseServiceController* facade = nullptr;
    game::AccountTransactionController* overlay = nullptr;
    game::FacebookController* facebook = nullptr;
    game::GoogleSignInController* google = nullptr;
    game::AppleSignInController* apple = nullptr;
};

} // namespace platformtest
