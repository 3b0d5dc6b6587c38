// A thread-safe HTTP client for background threads.
#include "engine/net/BlockingHttpClient.h"

#include "engine/net/HttpTransfer.h"

#include <memory>
#include <optional>

namespace engine {

// Runs one HTTP exchange to its end on the calling thread. A request that is refused or cannot be
// prepared returns at once; otherwise a multi handle local to the call drives the transfer until
// curl reports a result or a stop is requested. Both of these endings go through the transfer's
// Finish.
HttpResponse BlockingHttpClient::Send(const HttpRequest& request, std::stop_token stop) const {
    if (auto refusal = detail::RefuseBeforeSending(request)) return std::move(*refusal);
    detail::HttpTransfer transfer(request);
    if (!transfer.Prepare()) return transfer.Failure();

    // A multi handle of its own, only so that a stop request can wake the wait at once.
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), transfer.easy()) != CURLM_OK) {
        HttpResponse response;
        response.error = "Cannot start the transfer";
        return response;
    }
    std::optional<CURLcode> result;
    {
        CURLM* m = multi.get();
        // Lives in an inner scope so that it is unregistered, waiting for a callback in progress,
        // before the multi handle it wakes is cleaned up.
        std::stop_callback wake(stop, [m] { curl_multi_wakeup(m); });
        while (!result) {
            if (stop.stop_requested()) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            int running = 0;
            curl_multi_perform(m, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(m, &left)) {
                if (message->msg == CURLMSG_DONE) result = message->data.result;
            }
            // A wake-up sent between the stop check and this call is not lost: it makes the poll
            // return at once.
            if (!result) curl_multi_poll(m, nullptr, 0, 1000, nullptr);
        }
    }
    curl_multi_remove_handle(multi.get(), transfer.easy());
    return transfer.Finish(*result);
}

} // namespace engine
