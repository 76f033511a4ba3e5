#pragma once

#include <string>

#include "async/Task.h"
#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"

namespace eng {

// Sends HTTP POSTs without blocking the frame. The live client is HttpClient; tests and tools
// use FakeHttpTransport. The returned task completes on the main thread, on a later frame, with
// the reply or a transport error; it never throws.
class IHttpTransport {
  public:
    virtual ~IHttpTransport() = default;

    virtual Task<HttpResponse> Send(HttpRequest request) = 0;

    // A form post: `body` as given (already escaped by the caller) under `contentType`.
    Task<HttpResponse> PostForm(std::string url, std::string body,
                                std::string contentType = HttpRequest::FORM_CONTENT_TYPE,
                                HttpHeaders headers = {},
                                int timeoutMs = HttpRequest::DEFAULT_TIMEOUT_MS);
};

}  // namespace eng
