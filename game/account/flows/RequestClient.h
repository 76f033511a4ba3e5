#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "account/net/RequestFactory.h"
#include "account/net/RequestRawResult.h"
#include "async/Task.h"

namespace eng {
class IHttpTransport;
}

namespace VelmoraID {

struct Context;
class SecurityClient;

// Every exchange with the account service: owns the request builders (handed to the module's
// context), POSTs the records as form-escaped JSON and turns each outcome into a raw result; a
// maintenance reply also shows the technical-work notice. One instance, created by start-up, is
// current; the send operations are static and use it. Requests never block a frame: they go through
// the engine's HTTP client (libcurl multi, polled on the frame loop, TLS verified), each limited to
// RequestWire::TIMEOUT_MS of real time so that a window never waits forever.
class RequestClient {
  public:
    struct Def {
        // Scheme and host, no trailing slash ("account.base_url").
        std::string BaseUrl;
        // Chooses the key; must outlive the client.
        const SecurityClient* Security = nullptr;
        int GameId = 0;
        std::string AppVersion;
        // Null: the engine's current HttpClient at the moment of sending.
        eng::IHttpTransport* Transport = nullptr;
    };

    RequestClient(Context& context, const Def& def);
    ~RequestClient();
    RequestClient(const RequestClient&) = delete;
    RequestClient& operator=(const RequestClient&) = delete;

    static RequestClient* Current() { return _current; }
    // The device identity hash (`ident`).
    static std::string Ident();
    // The module's current language as requests carry it (`lang`).
    static std::string Language();

    // POSTs the record's JSON to the base address + path. Never throws: a transport failure or
    // a missing client is an error result like any other.
    template <class TData>
    static eng::Task<RequestRawResult> SendAsync(std::string_view path, const TData& data) {
        return SendText(std::string(path), data.ToJsonText());
    }
    static eng::Task<RequestRawResult> SendText(std::string path, std::string jsonBody);

    // The notice for a maintenance reply: when maintenance ends, in the device's local time, or
    // "try again later" when the reply says nothing readable.
    static void TechnicalWork(std::string_view rawData);

  private:
    inline static RequestClient* _current = nullptr;

    Context& _context;
    std::string _baseUrl;
    std::unique_ptr<RequestFactory> _records;
    eng::IHttpTransport* _transport;
    std::optional<std::string> _ident;
};

}  // namespace VelmoraID
