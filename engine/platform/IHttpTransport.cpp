/*
 * Packs the arguments of a form post into an HttpRequest and passes it to the virtual Send, so
 * transports inherit PostForm; Get keeps its default of false, which makes it a POST.
 */
#include "platform/IHttpTransport.h"

namespace eng {

Task<HttpResponse> IHttpTransport::PostForm(std::string url, std::string body,
                                            std::string contentType, HttpHeaders headers,
                                            int timeoutMs) {
    HttpRequest request;
    request.Url = std::move(url);
    request.Body = std::move(body);
    request.ContentType = std::move(contentType);
    request.Headers = std::move(headers);
    request.TimeoutMs = timeoutMs;
    return Send(std::move(request));
}

}  // namespace eng
