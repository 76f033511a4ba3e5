/*
 * Runs one sign-in attempt from the typed fields to a signed-in user. Local checks come first and
 * answer without a request; then the record is built, sent and its reply read into a result.
 * Failures to build the record come back as results too, so the caller handles one type.
 */
#include "account/flows/AuthorizationModel.h"

#include <exception>
#include <optional>

#include "account/flows/Context.h"
#include "account/flows/ReplyReader.h"
#include "account/flows/RequestClient.h"
#include "account/flows/UserProfile.h"
#include "account/net/WebApiConfig.h"

namespace VelmoraID {

eng::Task<ResponseContext<AccountLoginResult>> AuthorizationModel::Login(std::string email,
                                                                         std::string password,
                                                                         bool rememberMe) {
    using Result = ResponseContext<AccountLoginResult>;
    if (UserProfile::IsAuthorized()) {
        co_return Result::SetupClientError(
            VelmoraLocalization::GetTranslation("user-is-authorized"));
    }
    // Both values must match, so changing only the password sends again.
    if (email == _loginOld && password == _password) {
        co_return Result::SetupClientError("Старые данные");
    }
    _loginOld = email;
    _password = password;
    const RequestFactory* records = _context.Requests;
    if (records == nullptr) {
        co_return ReplyReader::IdentityFailure<AccountLoginResult>("no request client", false);
    }
    // Optional so that the record can be filled inside the try block and still be there for the
    // send after it.
    std::optional<AuthorizationAccountData> record;
    try {
        record = records->Login(RequestClient::Language(), email, password, rememberMe,
                                RequestClient::Ident());
    } catch (const std::exception& error) {
        co_return ReplyReader::IdentityFailure<AccountLoginResult>(error.what(), false);
    }
    RequestRawResult raw = co_await RequestClient::SendAsync(WebApiConfig::LOGIN, *record);
    Result result = ReplyReader::Identity<AccountLoginResult>(raw, false);
    // The profile is updated before the result is returned, so the awaiting caller already finds
    // the user signed in.
    if (!result.IsError && result.Data) {
        UserProfile::Authorize(result.Data->mhash, result.Data->login, result.Data->atoken);
    }
    co_return result;
}

}  // namespace VelmoraID
