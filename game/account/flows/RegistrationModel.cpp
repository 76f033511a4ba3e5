#include "account/flows/RegistrationModel.h"

#include <exception>
#include <optional>

#include "account/flows/Context.h"
#include "account/flows/ReplyReader.h"
#include "account/flows/RequestClient.h"
#include "account/flows/UserProfile.h"
#include "account/net/SecurityClient.h"
#include "account/net/WebApiConfig.h"

namespace VelmoraID {

eng::Task<ResponseContext<RequestOkResult>> RegistrationModel::CheckEmailAndNicknameAsync(
    std::string email, std::string nickname) {
    const RequestFactory* records = _context.Requests;
    if (records == nullptr) {
        co_return ReplyReader::IdentityFailure<RequestOkResult>("no request client", true);
    }
    AccountMetaData record = records->CheckUserMetaData(RequestClient::Language(), nickname, email);
    RequestRawResult raw =
        co_await RequestClient::SendAsync(WebApiConfig::CHECK_USER_META_DATA, record);
    co_return ReplyReader::Identity<RequestOkResult>(raw, true);
}

eng::Task<ResponseContext<RequestOkResult>> RegistrationModel::GetVerificationCodeAsymc(
    std::string email) {
    _attemptsSendCode += 1;
    const RequestFactory* records = _context.Requests;
    if (records == nullptr) {
        co_return ReplyReader::IdentityFailure<RequestOkResult>("no request client", true);
    }
    CodeRequestData record = records->VerificationCode(RequestClient::Language(), email);
    RequestRawResult raw =
        co_await RequestClient::SendAsync(WebApiConfig::VERIFICATION_CODE, record);
    co_return ReplyReader::Identity<RequestOkResult>(raw, true);
}

eng::Task<ResponseContext<AccountResult>> RegistrationModel::RequestCreateAccountAsync(
    std::string nickname, std::string email, std::string password, int gameId, std::string code,
    bool rememberMe) {
    const RequestFactory* records = _context.Requests;
    if (records == nullptr) {
        co_return ReplyReader::IdentityFailure<AccountResult>("no request client", true);
    }
    std::optional<RegisterAccountData> record;
    try {
        record = records->RegisterAccount(RequestClient::Language(), nickname, email, password,
                                          gameId, code, rememberMe, RequestClient::Ident());
    } catch (const std::exception& error) {
        co_return ReplyReader::IdentityFailure<AccountResult>(error.what(), true);
    }
    RequestRawResult raw = co_await RequestClient::SendAsync(WebApiConfig::REGISTER, *record);
    auto result = ReplyReader::Identity<AccountResult>(raw, true);
    if (result.IsError) {
        co_return result;
    }
    // The new account is signed in with the reply's token; a success without one is unreadable.
    if (!result.Data || result.Data->atoken.empty()) {
        co_return ReplyReader::IdentityFailure<AccountResult>(
            "the registration reply lacks the token", true);
    }
    UserProfile::Authorize(SecurityClient::Hash(email), nickname, result.Data->atoken);
    co_return result;
}

}  // namespace VelmoraID
