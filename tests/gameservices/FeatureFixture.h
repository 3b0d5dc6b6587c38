// A logged-in client against the fake back end with its feature services, and call outcomes to inspect.
#pragma once

#include "VornFixture.h"

#include "engine/net/HttpClient.h"
#include "support/FakeFeatureServices.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vorntest {

// What a call reported: each callback counted, the error's status and text kept.
struct CallOutcome {
    int successes = 0;
    int errors = 0;
    std::int64_t status = 0;
    std::string error;

    int Calls() const { return successes + errors; }
    std::function<void()> Success() {
        return [this] { ++successes; };
    }
    Vorn::ErrorCallback Error() {
        return [this](std::int64_t s, const std::string& e) {
            ++errors;
            status = s;
            error = e;
        };
    }
};

class FeatureFixture : public VornFixture {
protected:
    // Logs in; the tests that need no client or no token make their own.
    void SetUpClient() {
        client = MakeClient();
        ASSERT_TRUE(LogIn(client));
    }

    bool Done(const CallOutcome& outcome) {
        return StepUntil([&] { return outcome.Calls() > 0; });
    }

    // The server has received `requests` requests in all, no transfer is left running (waited for with game
    // time standing still), and a few frames ran for the completions already posted. (A transfer waits in
    // the client's queue before it counts as running, so the server's count is what says it went out.)
    bool Settled(std::size_t requests) {
        const bool arrived = backend.server().WaitForRequests(requests, 5000ms);
        const bool done = AwaitUntil([] { return engine::HttpClient::Current().ActiveTransfers() == 0; });
        Frames(3);
        return arrived && done;
    }

    testsupport::FakeFeatureServices features{backend};
    Vorn::VornCore* client = nullptr;
};

} // namespace vorntest
