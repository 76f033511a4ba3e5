/*
 * Signs the user out with the service: the request is built from the stored sign-in and sent, and
 * a reply read as a success then clears that sign-in. The yes-or-no form wraps the full one and
 * looks at the text the service sent back.
 */
#include "account/flows/ModelLogout.h"

#include "account/flows/Context.h"
#include "account/flows/ReplyReader.h"
#include "account/flows/RequestClient.h"
#include "account/flows/UserProfile.h"
#include "account/net/WebApiConfig.h"

namespace VelmoraID {

eng::Task<ResponseContext<RequestOkResult>> ModelLogout::SendLogout() {
    using Result = ResponseContext<RequestOkResult>;
    if (!UserProfile::IsAuthorized()) {
        co_return Result::SetupClientError("User is not authorized");
    }
    const RequestFactory* records = _context.Requests;
    if (records == nullptr) {
        co_return ReplyReader::IdentityFailure<RequestOkResult>("no request client", false);
    }
    // The token and mail hash have to be read before the send, while the profile still holds them;
    // LogOut runs only once the reply is in.
    LogoutData record =
        records->Logout(UserProfile::Token(), RequestClient::Ident(), UserProfile::MailHash());
    RequestRawResult raw = co_await RequestClient::SendAsync(WebApiConfig::LOGOUT, record);
    Result result = ReplyReader::Identity<RequestOkResult>(raw, false);
    if (!result.IsError) {
        UserProfile::LogOut();
    }
    co_return result;
}

eng::Task<bool> ModelLogout::Logout() {
    ResponseContext<RequestOkResult> result = co_await SendLogout();
    // Data is tested first, as a result without it has no text to compare.
    co_return result.Data.has_value() && result.Data->result == "ok";
}

}  // namespace VelmoraID
