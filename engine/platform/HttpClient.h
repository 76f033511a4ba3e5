#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/FrameSystem.h"
#include "platform/IHttpTransport.h"

namespace eng {

struct HttpClientDef {
    // Replies larger than this fail with ResponseTooLarge instead of filling memory.
    std::size_t MaxResponseBytes = std::size_t{1} << 20;
};

// The live HTTP transport: libcurl's multi interface driven from the frame loop, so a frame
// never waits on the network. TLS peers and host names are always verified; redirects are not
// followed (a 3xx reply is handed back as it is); only http and https are spoken. Add it to the
// World as a system: each frame, after the components' Update, it moves transfers along and
// completes the finished ones there, on the main thread. The latest created is current.
// Time-outs count real time (the network does not run on the virtual clock).
class HttpClient : public IHttpTransport, public FrameSystem {
  public:
    explicit HttpClient(const HttpClientDef& def = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static HttpClient& Current();
    static bool HasCurrent();

    Task<HttpResponse> Send(HttpRequest request) override;

    // Moves every transfer along and completes the finished ones; never waits for the network.
    void Poll();
    // Completes every pending request with Cancelled.
    void CancelAll();
    std::size_t PendingCount() const { return _transfers.size() + _refused.size(); }

    void OnAfterUpdate() override { Poll(); }
    void OnQuit() override { CancelAll(); }

  private:
    struct Transfer;
    struct Completion {
        TaskCompletionSource<HttpResponse> Done;
        HttpResponse Response;
    };

    void Refuse(TaskCompletionSource<HttpResponse> done, const std::string& reason);
    void CollectFinished();
    void Deliver();

    HttpClientDef _def;
    void* _multi = nullptr;  // CURLM
    std::vector<std::unique_ptr<Transfer>> _transfers;
    std::vector<Completion> _refused;
    std::vector<Completion> _completions;
    std::vector<Completion> _delivering;
    HttpClient* _previous = nullptr;
};

}  // namespace eng
