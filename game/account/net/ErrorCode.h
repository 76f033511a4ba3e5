#pragma once

namespace VelmoraID {

// Error codes of the account service. Written to JSON as a number. A reply may carry a
// value this list does not name; it is kept as is and gets no particular treatment.
enum class ErrorCode : int {
    ClientError = 99,  // made on the device: transport failure, unreadable reply, local refusal
    RequestInvalidSignature = 100,
    RequestInvalid = 101,
    EmptyParameters = 102,
    UnknownError = 103,
    AtokenInvalid = 104,
    MailUsed = 110,
    NickUsed = 111,
    MailNotFound = 112,
    NickNotFound = 113,
    PasswordIncorrect = 114,
    UserdataFormatInvalid = 115,
    CodeInvalid = 116,
    Maintenance = 300,
    InternalError = 301,
};

}  // namespace VelmoraID
