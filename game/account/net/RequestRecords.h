#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The request records, one per endpoint. They are plain data written to JSON by
// field name (the member names are the wire keys), so they are kept together here where the
// whole wire format reads in one place. `Fields` lists each record's keys once, in wire order;
// ToJsonText writes them (a nullable string without a value as JSON null) and Parse reads them
// back by the rules of JsonFields.h (used by the development service).
namespace VelmoraID {

using StringMap = std::map<std::string, std::string>;

// The three fields every request except StartPingData carries.
struct AuthAccountData {
    std::int32_t gmid = 0;  // VelmoraGame.Id
    std::string gmver;      // the app's version
    std::string seed;       // the request signature over the record's subject

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        f("gmid", self.gmid);
        f("gmver", self.gmver);
        f("seed", self.seed);
    }
    friend bool operator==(const AuthAccountData&, const AuthAccountData&) = default;
};

// "/api/v1/auth/login". Subject: the typed login. Exactly one of mail/login carries the typed
// login, chosen by the e-mail rule; the other is null.
struct AuthorizationAccountData : AuthAccountData {
    std::string lang;
    std::optional<std::string> mail;
    std::optional<std::string> login;
    std::string pf;     // encrypted password
    std::string ident;  // device identity hash
    std::uint8_t is_remember = 1;

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        AuthAccountData::Fields(self, f);
        f("lang", self.lang);
        f("mail", self.mail);
        f("login", self.login);
        f("pf", self.pf);
        f("ident", self.ident);
        f("is_remember", self.is_remember);
    }
    std::string ToJsonText() const;
    static std::optional<AuthorizationAccountData> Parse(std::string_view text, std::string& error);
    friend bool operator==(const AuthorizationAccountData&,
                           const AuthorizationAccountData&) = default;
};

// "/api/v1/auth/register-data". Subject: the e-mail.
struct AccountMetaData : AuthAccountData {
    std::string lang;
    std::string login;  // the nickname
    std::string mail;

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        AuthAccountData::Fields(self, f);
        f("lang", self.lang);
        f("login", self.login);
        f("mail", self.mail);
    }
    std::string ToJsonText() const;
    static std::optional<AccountMetaData> Parse(std::string_view text, std::string& error);
    friend bool operator==(const AccountMetaData&, const AccountMetaData&) = default;
};

// "/api/v1/auth/verification-request". Subject: the e-mail.
struct CodeRequestData : AuthAccountData {
    std::string lang;
    std::string mail;

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        AuthAccountData::Fields(self, f);
        f("lang", self.lang);
        f("mail", self.mail);
    }
    std::string ToJsonText() const;
    static std::optional<CodeRequestData> Parse(std::string_view text, std::string& error);
    friend bool operator==(const CodeRequestData&, const CodeRequestData&) = default;
};

// "/api/v1/auth/register-account". Subject: the e-mail.
struct RegisterAccountData : AuthAccountData {
    std::string lang;
    std::string login;  // the nickname
    std::string mail;
    std::string pf;
    std::uint8_t is_remember = 1;
    std::string ident;
    std::string code;  // the 5-digit verification code as text

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        AuthAccountData::Fields(self, f);
        f("lang", self.lang);
        f("login", self.login);
        f("mail", self.mail);
        f("pf", self.pf);
        f("is_remember", self.is_remember);
        f("ident", self.ident);
        f("code", self.code);
    }
    std::string ToJsonText() const;
    static std::optional<RegisterAccountData> Parse(std::string_view text, std::string& error);
    friend bool operator==(const RegisterAccountData&, const RegisterAccountData&) = default;
};

// "/api/v1/auth/password-recover". Subject: the typed login (= entry).
struct RestorePasswordData : AuthAccountData {
    std::string lang;
    std::optional<std::string> mail;
    std::optional<std::string> login;
    std::string entry;  // the typed login

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        AuthAccountData::Fields(self, f);
        f("lang", self.lang);
        f("mail", self.mail);
        f("login", self.login);
        f("entry", self.entry);
    }
    std::string ToJsonText() const;
    static std::optional<RestorePasswordData> Parse(std::string_view text, std::string& error);
    friend bool operator==(const RestorePasswordData&, const RestorePasswordData&) = default;
};

// "/api/v1/auth/password-recover-check". Subject: the typed login.
struct RestorePasswordCodeData : AuthAccountData {
    std::string lang;
    std::string entry;
    std::string code;

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        AuthAccountData::Fields(self, f);
        f("lang", self.lang);
        f("entry", self.entry);
        f("code", self.code);
    }
    std::string ToJsonText() const;
    static std::optional<RestorePasswordCodeData> Parse(std::string_view text, std::string& error);
    friend bool operator==(const RestorePasswordCodeData&,
                           const RestorePasswordCodeData&) = default;
};

// "/api/v1/auth/password-recover-update". Subject: the typed login.
struct RestoreNewPasswordData : AuthAccountData {
    std::string lang;
    std::string entry;
    std::string pf;  // the encrypted new password
    std::string code;

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        AuthAccountData::Fields(self, f);
        f("lang", self.lang);
        f("entry", self.entry);
        f("pf", self.pf);
        f("code", self.code);
    }
    std::string ToJsonText() const;
    static std::optional<RestoreNewPasswordData> Parse(std::string_view text, std::string& error);
    friend bool operator==(const RestoreNewPasswordData&, const RestoreNewPasswordData&) = default;
};

// "/api/v1/auth/logout". Subject: the mail hash.
struct LogoutData : AuthAccountData {
    std::string atoken;
    std::string ident;
    std::string mhash;

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        AuthAccountData::Fields(self, f);
        f("atoken", self.atoken);
        f("ident", self.ident);
        f("mhash", self.mhash);
    }
    std::string ToJsonText() const;
    static std::optional<LogoutData> Parse(std::string_view text, std::string& error);
    friend bool operator==(const LogoutData&, const LogoutData&) = default;
};

// "/api/v1/auth/live". Subject: the mail hash. `data` without a value is sent as JSON null.
struct PingData : AuthAccountData {
    std::string atoken;
    std::optional<StringMap> data;

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        AuthAccountData::Fields(self, f);
        f("atoken", self.atoken);
        f("data", self.data);
    }
    std::string ToJsonText() const;
    static std::optional<PingData> Parse(std::string_view text, std::string& error);
    friend bool operator==(const PingData&, const PingData&) = default;
};

// "/api/v1/auth/start". Stands alone: no common fields, no signature; gmid is the decimal TEXT of
// the game id. A guest sends "0" as atoken and mhash.
struct StartPingData {
    std::string atoken;
    std::string gmid;
    std::string gmver;
    std::string mhash;

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        f("atoken", self.atoken);
        f("gmid", self.gmid);
        f("gmver", self.gmver);
        f("mhash", self.mhash);
    }
    std::string ToJsonText() const;
    static std::optional<StartPingData> Parse(std::string_view text, std::string& error);
    friend bool operator==(const StartPingData&, const StartPingData&) = default;
};

}  // namespace VelmoraID
