// The main-loop HTTP client: transfers run on a worker, callbacks run on the main loop later.
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpRequestHandle.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/CallbackOwner.h"
#include "engine/scene/EngineService.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

namespace engine {

// Every request gets exactly one callback, on the main thread, through the main-thread
// dispatcher, in a frame after the one in which it was sent: also when it is answered without
// sending (network not reachable, refused URL). It gets none when its handle is aborted or
// dropped, or when its owner is gone by then. All transfers share one worker thread that drives
// curl's multi interface; the worker starts with the first request.
class HttpClient : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::Io;

    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    // Drops every transfer still running; their callbacks never run.
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The running engine's client.
    static HttpClient& Current();

    // Main thread only.
    [[nodiscard]] HttpRequestHandle Send(HttpRequest request, Callback done, CallbackOwner owner = {});

    // Like Send, but the body of a 2xx reply goes to `file`, written whole to a temporary file in
    // the same folder (created when missing), flushed to disk and renamed over `file`: `file` is
    // the old file or the whole new one, never a part. A reply over `request.maxResponseBytes`,
    // an error reply, a failure or an abort before the reply was complete leave `file` as it was and
    // no temporary file behind (the file is committed on the worker, before the callback is due).
    [[nodiscard]] HttpRequestHandle Download(HttpRequest request, std::filesystem::path file, Callback done,
                                             CallbackOwner owner = {});

    // Transfers the worker is running now (sent and neither finished nor dropped).
    std::size_t ActiveTransfers() const;

    struct Core;

private:
    HttpRequestHandle Start(HttpRequest request, std::optional<std::filesystem::path> file, Callback done,
                            CallbackOwner owner);
    std::shared_ptr<Core> core_;
};

} // namespace engine
