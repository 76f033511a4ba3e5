#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The reply records, read from the service's reply text by field name. Parse never
// throws: it returns nothing (and a one-line reason in `error`) when the text is not one JSON
// object or a known key holds a value of the wrong type; missing keys keep their defaults and a
// null string reads as empty (JsonFields.h). Every Parse here is a fuzz target (fuzz/account/).
namespace VelmoraID {

using StringMap = std::map<std::string, std::string>;

// Reply of register-data, verification-request, the three recovery requests and logout.
struct RequestOkResult {
    std::string result;  // the sign-out compares it with "ok"

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        f("result", self.result);
    }
    std::string ToJsonText() const;
    static std::optional<RequestOkResult> Parse(std::string_view text, std::string& error);
    friend bool operator==(const RequestOkResult&, const RequestOkResult&) = default;
};

// Reply of register-account.
struct AccountResult {
    std::string result;
    std::string atoken;

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        f("result", self.result);
        f("atoken", self.atoken);
    }
    std::string ToJsonText() const;
    static std::optional<AccountResult> Parse(std::string_view text, std::string& error);
    friend bool operator==(const AccountResult&, const AccountResult&) = default;
};

// Reply of login.
struct AccountLoginResult {
    std::string result;
    std::string atoken;
    std::string mhash;
    std::string login;

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        f("result", self.result);
        f("atoken", self.atoken);
        f("mhash", self.mhash);
        f("login", self.login);
    }
    std::string ToJsonText() const;
    static std::optional<AccountLoginResult> Parse(std::string_view text, std::string& error);
    friend bool operator==(const AccountLoginResult&, const AccountLoginResult&) = default;
};

// Reply of the start and activity pings. `data` without a value (missing or null in the reply)
// makes the merge fail; the record itself still reads.
struct PingResult {
    std::optional<StringMap> data;
    std::string result;
    bool user = false;

    template <class Self, class F>
    static void Fields(Self& self, F& f) {
        f("data", self.data);
        f("result", self.result);
        f("user", self.user);
    }
    std::string ToJsonText() const;
    static std::optional<PingResult> Parse(std::string_view text, std::string& error);
    friend bool operator==(const PingResult&, const PingResult&) = default;
};

}  // namespace VelmoraID
