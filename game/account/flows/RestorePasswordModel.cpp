/*
 * Runs password recovery: ask for a code, check it, set the new password. First and repeated code
 * requests share one sender, and only the first kind passes a guard against asking twice for the
 * same login. Requests go out through RequestClient and are read by ReplyReader, with unreadable
 * replies logged. The model does not enforce the order of the steps; login and code are handed in
 * each time.
 */
#include "account/flows/RestorePasswordModel.h"

#include <exception>
#include <optional>

#include "account/flows/Context.h"
#include "account/flows/ReplyReader.h"
#include "account/flows/RequestClient.h"
#include "account/net/WebApiConfig.h"

namespace VelmoraID {

eng::Task<ResponseContext<RequestOkResult>> RestorePasswordModel::SendRestorePassword(
    std::string login) {
    // Only the last login is compared: "ann" twice in a row is refused the second time, but "ann",
    // "bob", "ann" passes. This method is no coroutine, so the refusal is wrapped in a task that
    // is already finished.
    if (login == _loginOld) {
        return eng::Task<ResponseContext<RequestOkResult>>::FromResult(
            ResponseContext<RequestOkResult>::SetupClientError("Старые данные"));
    }
    return Send(std::move(login));
}

eng::Task<ResponseContext<RequestOkResult>> RestorePasswordModel::ResendRestorePassword(
    std::string login) {
    return Send(std::move(login));
}

eng::Task<ResponseContext<RequestOkResult>> RestorePasswordModel::Send(std::string login) {
    // Remembered before anything can fail, so after a failed request the same login gets through
    // only by ResendRestorePassword.
    _loginOld = login;
    const RequestFactory* records = _context.Requests;
    if (records == nullptr) {
        co_return ReplyReader::IdentityFailure<RequestOkResult>("no request client", true);
    }
    RestorePasswordData record = records->RestorePassword(RequestClient::Language(), login);
    // Counted once the builders exist and the record is built, but before the outcome is known. A
    // failed send therefore counts, while a call without builders does not.
    _attemptsSendCode += 1;
    RequestRawResult raw =
        co_await RequestClient::SendAsync(WebApiConfig::RESTORE_PASSWORD, record);
    co_return ReplyReader::Identity<RequestOkResult>(raw, true);
}

eng::Task<ResponseContext<RequestOkResult>> RestorePasswordModel::CheckVerificationCode(
    std::string login, std::string code) {
    const RequestFactory* records = _context.Requests;
    if (records == nullptr) {
        co_return ReplyReader::IdentityFailure<RequestOkResult>("no request client", true);
    }
    // A check leaves both the count of sends and the remembered login as they are.
    RestorePasswordCodeData record =
        records->RestorePasswordCheck(RequestClient::Language(), login, code);
    RequestRawResult raw =
        co_await RequestClient::SendAsync(WebApiConfig::RESTORE_PASSWORD_CHECK, record);
    co_return ReplyReader::Identity<RequestOkResult>(raw, true);
}

eng::Task<ResponseContext<RequestOkResult>> RestorePasswordModel::SendNewPassword(
    std::string password, std::string login, std::string code) {
    const RequestFactory* records = _context.Requests;
    if (records == nullptr) {
        co_return ReplyReader::IdentityFailure<RequestOkResult>("no request client", true);
    }
    std::optional<RestoreNewPasswordData> record;
    // Only the building of the record is guarded. The exception's text goes to the log, and the
    // caller gets the general error without a request being sent.
    try {
        record = records->RestorePasswordUpdate(RequestClient::Language(), login, password, code);
    } catch (const std::exception& error) {
        co_return ReplyReader::IdentityFailure<RequestOkResult>(error.what(), true);
    }
    RequestRawResult raw =
        co_await RequestClient::SendAsync(WebApiConfig::RESTORE_PASSWORD_UPDATE, *record);
    co_return ReplyReader::Identity<RequestOkResult>(raw, true);
}

}  // namespace VelmoraID
