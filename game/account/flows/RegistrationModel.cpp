/*
 * Builds, sends and reads the requests that lead to a new account. They share one path: take the
 * request builders from the context, build a record, await RequestClient::SendAsync and let
 * ReplyReader turn the raw result into a typed one. Without builders a request ends as a logged
 * client error and nothing is sent. The model keeps only the count of code requests, so the caller
 * passes e-mail, nickname and code anew each time.
 */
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
    // Looked up per call, since RequestClient sets this pointer when it is built and clears it
    // when it is destroyed.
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
    // Comes ahead of the builders' check, so a call that fails there counts too: two such calls on
    // a new model leave the count at 2.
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
    // The optional lets the record outlive the try block, which guards only the building. An
    // exception there goes to the log with its own text, while the caller gets the general
    // "try-again-later" error.
    std::optional<RegisterAccountData> record;
    try {
        record = records->RegisterAccount(RequestClient::Language(), nickname, email, password,
                                          gameId, code, rememberMe, RequestClient::Ident());
    } catch (const std::exception& error) {
        co_return ReplyReader::IdentityFailure<AccountResult>(error.what(), true);
    }
    RequestRawResult raw = co_await RequestClient::SendAsync(WebApiConfig::REGISTER, *record);
    auto result = ReplyReader::Identity<AccountResult>(raw, true);
    // The token comes from the reply's data, so a result without data leaves the profile
    // untouched. The profile is given the hash of the e-mail, not the address.
    if (!result.IsError && result.Data) {
        UserProfile::Authorize(SecurityClient::Hash(email), nickname, result.Data->atoken);
    }
    co_return result;
}

}  // namespace VelmoraID
