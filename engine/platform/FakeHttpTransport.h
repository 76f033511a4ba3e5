#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/FrameSystem.h"
#include "platform/IHttpTransport.h"

namespace eng {

// A scriptable transport for tests and offline tools. Records every request and answers it on a
// later frame (after the components' Update, like HttpClient) with what the responder returns
// for it. Add it to the World as a system, or call DeliverPending yourself.
class FakeHttpTransport : public IHttpTransport, public FrameSystem {
  public:
    using Responder = std::function<HttpResponse(const HttpRequest&)>;

    FakeHttpTransport();

    Task<HttpResponse> Send(HttpRequest request) override;

    // Called when a reply is due. Without one every request fails with ConnectionFailed.
    void SetResponder(Responder responder) { _responder = std::move(responder); }
    // Every request gets this reply.
    void RespondWith(HttpResponse response);
    // While held, replies wait (a server that does not answer); releasing lets them go.
    void SetHold(bool hold) { _hold = hold; }

    // Every request sent so far, in order.
    const std::vector<HttpRequest>& Requests() const { return _requests; }
    std::size_t PendingCount() const { return _pending.size(); }
    // Answers every pending request now (unless held).
    void DeliverPending() { Deliver(true); }

    // Answers the requests sent on earlier frames.
    void OnAfterUpdate() override { Deliver(false); }

  private:
    void Deliver(bool all);

    struct Pending {
        std::size_t RequestIndex = 0;
        std::int64_t Frame = 0;
        TaskCompletionSource<HttpResponse> Done;
    };

    Responder _responder;
    std::vector<HttpRequest> _requests;
    std::vector<Pending> _pending;
    bool _hold = false;
};

}  // namespace eng
