/*
 * Runs HTTP exchanges on libcurl's multi interface without blocking and hands their outcomes to
 * the caller through tasks. Send checks a request, builds a Transfer and adds it to the multi
 * handle, or queues a refusal. Poll, called once a frame, lets curl work, moves finished transfers
 * into the completion list and then delivers that list together with the refusals. Tasks are
 * completed in Deliver alone, after the transfers' own resources are gone, so continuations may
 * send again. The lists have no lock, so Send, Poll and CancelAll belong on one thread.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <mutex>
#include <optional>
#include <string_view>

#include "core/Log.h"

namespace eng {
namespace {

// The newest client. Each one keeps its predecessor in _previous and puts it back on destruction,
// so nested clients should end in reverse order of creation.
HttpClient* g_current = nullptr;

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// NUL counts as a break because curl gets these strings through c_str() and would see them cut
// short there. The explicit length 3 keeps the NUL in the set.
bool HasLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Nothing when the request may be sent, else why not.
std::optional<std::string> CheckRequest(const HttpRequest& request) {
    if (!StartsWithNoCase(request.Url, "http://") && !StartsWithNoCase(request.Url, "https://")) {
        return "only http and https addresses are allowed";
    }
    if (HasLineBreak(request.Url) || HasLineBreak(request.ContentType)) {
        return "line break in the address or content type";
    }
    for (const auto& [name, value] : request.Headers) {
        // A colon inside the name would shift where the name ends, and a break would start a
        // header line of its own.
        if (name.empty() || name.find(':') != std::string::npos || HasLineBreak(name) ||
            HasLineBreak(value)) {
            return "malformed header '" + name + "'";
        }
    }
    return std::nullopt;
}

HttpError ErrorFromCurl(CURLcode code, bool tooLarge) {
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        case CURLE_URL_MALFORMAT:
            return HttpError::InvalidRequest;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::Dns;
        case CURLE_COULDNT_CONNECT:
            return HttpError::ConnectionFailed;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED:
            return HttpError::Tls;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2_STREAM:
            return HttpError::ConnectionDropped;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::ResponseTooLarge;
        // Write aborts by returning 0, which curl reports as a write error; the flag tells that
        // abort from other write failures.
        case CURLE_WRITE_ERROR:
            return tooLarge ? HttpError::ResponseTooLarge : HttpError::Other;
        default:
            return HttpError::Other;
    }
}

}  // namespace

// State of one running exchange. Curl keeps raw pointers to this object, its error buffer and its
// request body, so it lives behind a unique_ptr and stays at one address until its handle has left
// the multi handle.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    std::string contentTypeHeader;
    std::string reply;
    std::size_t maxReply = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    TaskCompletionSource<HttpResponse> done;

    ~Transfer() {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // With the default cap of 1048576 bytes, 1048000 held plus a chunk of 1000 makes 1049000
        // and stops the transfer; a reply of exactly the cap passes.
        if (self->reply.size() + bytes > self->maxReply) {
            self->tooLarge = true;
            return 0;  // aborts the transfer
        }
        self->reply.append(data, bytes);
        return bytes;
    }

    // A failed append returns null and leaves the old list intact, so `headers` is replaced only
    // on success and the destructor can still free it.
    bool AddHeader(const std::string& line) {
        curl_slist* next = curl_slist_append(headers, line.c_str());
        if (next == nullptr) {
            return false;
        }
        headers = next;
        return true;
    }
};

HttpClient::HttpClient(const HttpClientDef& def) : _def(def), _previous(g_current) {
    GlobalInit();
    _multi = curl_multi_init();
    _transfers.reserve(16);
    _refused.reserve(4);
    _completions.reserve(16);
    _delivering.reserve(16);
    g_current = this;
}

HttpClient::~HttpClient() {
    // Pending tasks stay incomplete: their awaiting routines may be gone already at teardown.
    for (auto& transfer : _transfers) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), transfer->easy);
    }
    _transfers.clear();
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
    if (g_current == this) {
        g_current = _previous;
    }
}

HttpClient& HttpClient::Current() {
    assert(g_current != nullptr && "create an eng::HttpClient before sending requests");
    return *g_current;
}

bool HttpClient::HasCurrent() {
    return g_current != nullptr;
}

void HttpClient::Refuse(TaskCompletionSource<HttpResponse> done, const std::string& reason) {
    HttpResponse response;
    response.Error = HttpError::InvalidRequest;
    response.ErrorMessage = reason;
    _refused.push_back(Completion{std::move(done), std::move(response)});
}

Task<HttpResponse> HttpClient::Send(HttpRequest request) {
    TaskCompletionSource<HttpResponse> done;
    Task<HttpResponse> task = done.GetTask();
    // Even a refusal completes on a later frame, like every other outcome.
    if (std::optional<std::string> problem = CheckRequest(request)) {
        Log::Warning("HTTP request refused: " + *problem);
        Refuse(std::move(done), *problem);
        return task;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->maxReply = _def.MaxResponseBytes;
    // Both copies complete the same `task`: the local one serves the refusals below, the
    // transfer's one the normal end.
    transfer->done = done;
    transfer->easy = curl_easy_init();
    // Refers to the request inside the transfer, not the moved-from argument, because curl reads
    // the body from this memory while it sends.
    const HttpRequest& r = transfer->request;
    bool headersOk = transfer->AddHeader("Content-Type: " + r.ContentType) &&
                     transfer->AddHeader("Expect:");  // no 100-continue round trip
    for (const auto& [name, value] : r.Headers) {
        headersOk = headersOk && transfer->AddHeader(name + ": " + value);
    }
    if (transfer->easy == nullptr || !headersOk) {
        Refuse(std::move(done), "out of resources");
        return task;
    }

    CURL* e = transfer->easy;
    // Curl takes a time-out of 0 as no limit, so 0 and negative values become 15000 ms.
    const long timeoutMs = r.TimeoutMs > 0 ? r.TimeoutMs : HttpRequest::DEFAULT_TIMEOUT_MS;
    curl_easy_setopt(e, CURLOPT_URL, r.Url.c_str());
    if (r.Get) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.Body.data());
        // The explicit size lets the body hold NUL bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.Body.size()));
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Keeps libcurl from using signals, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Rejects a reply by its declared length before the body arrives; Write still catches a reply
    // that declares none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_def.MaxResponseBytes));
    // No Accept-Encoding: a compressed reply could expand far past the size cap.

    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), e) != CURLM_OK) {
        Refuse(std::move(done), "cannot start the transfer");
        return task;
    }
    _transfers.push_back(std::move(transfer));
    return task;
}

void HttpClient::Poll() {
    if (!_transfers.empty()) {
        int running = 0;
        curl_multi_perform(static_cast<CURLM*>(_multi), &running);
        CollectFinished();
    }
    Deliver();
}

void HttpClient::CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(_multi), &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = message->easy_handle;
        // Read now: the message is no longer valid once the handle is removed from the multi
        // handle below.
        const CURLcode code = message->data.result;
        auto it = std::find_if(_transfers.begin(), _transfers.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        if (it == _transfers.end()) {
            continue;
        }
        Transfer& t = **it;
        HttpResponse response;
        response.Error = ErrorFromCurl(code, t.tooLarge);
        // A 404 or 500 also arrives here as None, with its status and body.
        if (response.Error == HttpError::None) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            response.StatusCode = static_cast<int>(status);
            response.Body = std::move(t.reply);
        } else {
            // The cap message comes first, then curl's detailed text, then the generic text for
            // the code.
            response.ErrorMessage = t.tooLarge       ? "reply larger than the size cap"
                                    : t.errorText[0] ? t.errorText
                                                     : curl_easy_strerror(code);
            Log::Warning("HTTP POST to " + t.request.Url + " failed (" +
                         HttpErrorName(response.Error) + "): " + response.ErrorMessage);
        }
        // The handle has to leave the multi handle before erase destroys the Transfer and cleans
        // it up.
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), easy);
        _completions.push_back(Completion{t.done, std::move(response)});
        _transfers.erase(it);  // the transfer's resources go before its task completes
    }
}

void HttpClient::Deliver() {
    if (_refused.empty() && _completions.empty()) {
        return;
    }
    // Continuations may send new requests; they are collected for the next poll.
    _delivering.swap(_completions);
    _delivering.insert(_delivering.end(), std::make_move_iterator(_refused.begin()),
                       std::make_move_iterator(_refused.end()));
    // Emptied before the first SetResult, so a refusal queued by a continuation is kept for the
    // next call.
    _refused.clear();
    for (Completion& c : _delivering) {
        c.Done.SetResult(std::move(c.Response));
    }
    _delivering.clear();
}

void HttpClient::CancelAll() {
    for (auto& transfer : _transfers) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), transfer->easy);
        HttpResponse response;
        response.Error = HttpError::Cancelled;
        response.ErrorMessage = "the client shut down";
        _completions.push_back(Completion{transfer->done, std::move(response)});
    }
    // Cleared before Deliver, so a continuation that sends again does not lose its new transfer.
    // Refusals already queued go out with their own InvalidRequest.
    _transfers.clear();
    Deliver();
}

}  // namespace eng
