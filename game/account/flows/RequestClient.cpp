/*
 * Carries requests to the account service and turns whatever happens, even a request that could
 * not be sent, into a raw result. The constructor publishes the request builders in the context
 * and makes the instance current; the static operations then work through that instance. A send
 * builds the HTTP request, picks a transport, awaits the reply and maps it, and a maintenance
 * reply also puts a notice on the module's canvas.
 */
#include "account/flows/RequestClient.h"

#include <cstdio>

#include "account/flows/Context.h"
#include "account/flows/TimeManager.h"
#include "account/net/RequestWire.h"
#include "account/net/SecurityClient.h"
#include "account/ui/VelmoraIdentityCanvas.h"
#include "account/ui/VelmoraLocalization.h"
#include "core/Log.h"
#include "platform/DeviceInfo.h"
#include "platform/HttpClient.h"

namespace VelmoraID {
namespace {

// A request that never left: an error like a transport's.
eng::HttpResponse NotSent(std::string reason) {
    // Shaped as a transport's reply so that it passes through RequestWire::MapReply like a real
    // one, and senders need no separate case for it.
    eng::HttpResponse response;
    response.Error = eng::HttpError::Other;
    response.ErrorMessage = std::move(reason);
    return response;
}

// The moment as the device shows dates: local time, day first.
std::string FormatLocal(const eng::DateTime& utc) {
    eng::DateTime local = utc.ToLocal();
    char text[32];
    // Parts are padded with zeros, so five past nine prints as 09:05:00. With a four-digit year
    // the text takes 19 characters and fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", local.Day(), local.Month(),
                  local.Year(), local.Hour(), local.Minute(), local.Second());
    return text;
}

}  // namespace

RequestClient::RequestClient(Context& context, const Def& def)
    : _context(context), _baseUrl(def.BaseUrl), _transport(def.Transport) {
    // Without a SecurityClient there are no builders: the context gets null, and the models answer
    // with their "no request client" failure.
    if (def.Security != nullptr) {
        _records = std::make_unique<RequestFactory>(*def.Security, def.GameId, def.AppVersion);
    }
    _context.Requests = _records.get();
    _current = this;
}

RequestClient::~RequestClient() {
    // Each pointer is cleared only while it is still this client's. If a second client was built
    // before the first is destroyed, the second one's builders and current status stay in place.
    if (_context.Requests == _records.get()) {
        _context.Requests = nullptr;
    }
    if (_current == this) {
        _current = nullptr;
    }
}

std::string RequestClient::Ident() {
    if (_current == nullptr) {
        return {};
    }
    // Computed on first use and kept for the client's lifetime. With no current client the result
    // is an empty text, and nothing is kept.
    if (!_current->_ident) {
        _current->_ident = SecurityClient::GetIdentityHash(eng::DeviceInfo::Model(),
                                                           eng::DeviceInfo::UniqueIdentifier());
    }
    return *_current->_ident;
}

// Asked anew on each call, so a changed language shows in the next request that is built.
std::string RequestClient::Language() {
    return std::string(LanguageCodeName(VelmoraLocalization::CurrentLanguageCode()));
}

eng::Task<RequestRawResult> RequestClient::SendText(std::string path, std::string jsonBody) {
    eng::HttpResponse reply;
    if (_current == nullptr) {
        reply = NotSent("the account module is not started");
    } else {
        eng::HttpRequest request = RequestWire::BuildRequest(_current->_baseUrl, path, jsonBody);
        eng::IHttpTransport* transport = _current->_transport;
        if (transport == nullptr && eng::HttpClient::HasCurrent()) {
            transport = &eng::HttpClient::Current();
        }
        if (transport == nullptr) {
            reply = NotSent("no HTTP client");
        } else {
            // The request's texts are released with this frame's locals once the reply is in.
            reply = co_await transport->Send(std::move(request));
        }
    }
    RequestWire::ReplyOutcome outcome = RequestWire::MapReply(reply);
    // The notice comes on top of the result: the sender still receives the raw result and handles
    // it as usual.
    if (outcome.Maintenance) {
        TechnicalWork(outcome.Raw.RawData);
    }
    co_return outcome.Raw;
}

void RequestClient::TechnicalWork(std::string_view rawData) {
    auto end = RequestWire::MaintenanceEnd(rawData);
    std::string text;
    if (end) {
        text = VelmoraLocalization::GetTranslation("technical-work-wait") + "\n " +
               FormatLocal(TimeManager::TimestampToDateTime(static_cast<double>(*end)));
    } else {
        text = VelmoraLocalization::GetTranslation("try-again-later");
    }
    // The client may have been destroyed while the reply was awaited, so the current one is looked
    // up again here. Without a client or a canvas the notice is dropped.
    auto* canvas = _current != nullptr ? _current->_context.VelmoraIdentityCanvas.Get() : nullptr;
    if (canvas != nullptr) {
        canvas->ShowTechnicalWork(text);
    }
}

}  // namespace VelmoraID
