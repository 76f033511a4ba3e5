/*
 * Records requests and completes their tasks later with whatever the responder returns at delivery
 * time. Send queues an entry, and Deliver moves the due ones out before answering any.
 */
#include "platform/FakeHttpTransport.h"

#include "core/Time.h"

namespace eng {

FakeHttpTransport::FakeHttpTransport() {
    _responder = [](const HttpRequest&) {
        HttpResponse response;
        response.Error = HttpError::ConnectionFailed;
        response.ErrorMessage = "no reply scripted";
        return response;
    };
}

void FakeHttpTransport::RespondWith(HttpResponse response) {
    _responder = [response = std::move(response)](const HttpRequest&) { return response; };
}

Task<HttpResponse> FakeHttpTransport::Send(HttpRequest request) {
    Pending pending;
    // An index, because _requests may reallocate as it grows.
    pending.RequestIndex = _requests.size();
    pending.Frame = Time::FrameCount();
    Task<HttpResponse> task = pending.Done.GetTask();
    _requests.push_back(std::move(request));
    _pending.push_back(std::move(pending));
    return task;
}

void FakeHttpTransport::Deliver(bool all) {
    // Hold also stops DeliverPending.
    if (_hold || _pending.empty()) {
        return;
    }
    // A reply's continuation may send again; that request waits for a later frame.
    std::vector<Pending> due;
    const std::int64_t frame = Time::FrameCount();
    for (auto it = _pending.begin(); it != _pending.end();) {
        // A request sent on frame 10 is due from frame 11, unless all is set.
        if (all || it->Frame < frame) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        // Copy: the responder or a continuation may append to _requests.
        HttpRequest request = _requests[p.RequestIndex];
        p.Done.SetResult(_responder(request));
    }
}

}  // namespace eng
