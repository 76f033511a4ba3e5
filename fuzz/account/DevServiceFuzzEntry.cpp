/*
 * Turns each fuzz input into one request to an account service running in the same process, and
 * traps when the reply has an unexpected status or a body that does not parse as JSON. A single
 * shared fixture holds the client settings that sign requests and the service with its in-memory
 * database that answers them, so data left by one input can be met by later ones until the
 * database is replaced. DevServiceSeeds writes inputs in the layout DevServiceRequest reads, so
 * the two must change together.
 */
#include "DevServiceFuzzEntry.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "AccountDatabase.h"
#include "AccountService.h"
#include "account/net/AccountSettings.h"
#include "account/net/RequestFactory.h"
#include "account/net/RequestWire.h"
#include "account/net/SecurityClient.h"
#include "account/net/WebApiConfig.h"
#include "core/DeploymentSettings.h"

namespace VelmoraID::Fuzz {
namespace {

// The position in this table is the endpoint number. SignedBody switches on it and the rows in
// DevServiceSeeds follow the same order, so moving an entry means changing all three.
constexpr std::string_view PATHS[] = {
    WebApiConfig::LOGIN,
    WebApiConfig::LOGOUT,
    WebApiConfig::REGISTER,
    WebApiConfig::CHECK_USER_META_DATA,
    WebApiConfig::VERIFICATION_CODE,
    WebApiConfig::RESTORE_PASSWORD,
    WebApiConfig::RESTORE_PASSWORD_CHECK,
    WebApiConfig::RESTORE_PASSWORD_UPDATE,
    WebApiConfig::PING_START,
    WebApiConfig::PING_LIVE,
};
constexpr std::size_t PATH_COUNT = sizeof PATHS / sizeof PATHS[0];
// A fresh database now and then keeps a long run's memory flat.
constexpr int INPUTS_PER_DATABASE = 20000;
// Equals the version named in the key entry of SETTINGS; change the two together.
constexpr const char* APP_VERSION = "1.0.0";
// Client and service both load this text, so a request is signed and checked from the same
// settings.
constexpr const char* SETTINGS = R"({
  "account.base_url": "http://127.0.0.1:1",
  "account.game_id": 4242,
  "account.secret_keys": "[{\"version\":\"1.0.0\",\"secret\":\"tk-fuzz-abcdefghijklmnopqrstuvwx\"}]",
  "account.signature_word": "Glass",
  "account.signature_number": "042",
  "account.iv_position": 11,
  "account.support_email": "help@test.invalid"
})";

// Unlike assert, this also stops builds that define NDEBUG.
void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Service is declared after Database, so destruction takes it down first, the order Reset keeps as
// well.
struct Fixture {
    std::optional<AccountSettings> Client;
    std::optional<SecurityClient> Security;
    std::unique_ptr<AccountServer::AccountDatabase> Database;
    std::unique_ptr<AccountServer::AccountService> Service;
    int Inputs = 0;

    Fixture() {
        eng::DeploymentSettings deployment;
        Require(deployment.LoadText(SETTINGS, "fuzz settings"));
        std::string error;
        Client = AccountSettings::Load(deployment, AccountSettings::Use::Client, error);
        Require(Client.has_value());
        Security = Client->CreateSecurityClient(APP_VERSION, error);
        Require(Security.has_value());
        Reset();
    }

    void Reset() {
        // The old service must go before the assignment below destroys the database it was built
        // on.
        Service.reset();
        std::string error;
        Database = AccountServer::AccountDatabase::Open(":memory:", error);
        Require(Database != nullptr);
        eng::DeploymentSettings deployment;
        Require(deployment.LoadText(SETTINGS, "fuzz settings"));
        auto settings = AccountSettings::Load(deployment, AccountSettings::Use::Service, error);
        Require(settings.has_value());
        // The clock handed in returns one fixed value, so a replayed input does not depend on when
        // it is run.
        Service = std::make_unique<AccountServer::AccountService>(
            std::move(*settings), *Database, AccountServer::AccountService::Options{},
            [] { return std::int64_t{1'800'000'000}; });
        Inputs = 0;
    }
};

// Built on the first call, which comes after the fuzz target has configured logging.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Returns exactly eight strings, which lets SignedBody index without checks. "a\n\nb" gives "a",
// "", "b" and five empty ones; text after an eighth newline is dropped.
std::vector<std::string> Fields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() < 8) {
        std::size_t end = text.find('\n', start);
        fields.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        // After a trailing newline start equals the text's size, which substr accepts and turns
        // into a last empty field.
        start = end + 1;
    }
    fields.resize(8);
    return fields;
}

// The body the game would send to endpoint `index`, built from the fields; nothing when the
// game's own checks refuse them (a password too short to encrypt).
std::optional<std::string> SignedBody(std::size_t index, const std::vector<std::string>& f) {
    Fixture& fx = Shared();
    RequestFactory factory(*fx.Security, fx.Client->GameId, APP_VERSION);
    // Generic, so one lambda can serialize whichever record type a factory method returns.
    auto body = [&](const auto& record) {
        return RequestWire::Build(fx.Client->BaseUrl, PATHS[index], record).Body;
    };
    try {
        switch (index) {
            case 0:
                // A flag is false for an empty field and true for anything else, even "0".
                return body(factory.Login(f[0], f[1], f[2], !f[3].empty(), f[4]));
            case 1:
                return body(factory.Logout(f[0], f[1], f[2]));
            case 2:
                return body(factory.RegisterAccount(f[0], f[1], f[2], f[3], fx.Client->GameId, f[4],
                                                    !f[5].empty(), f[6]));
            case 3:
                return body(factory.CheckUserMetaData(f[0], f[1], f[2]));
            case 4:
                return body(factory.VerificationCode(f[0], f[1]));
            case 5:
                return body(factory.RestorePassword(f[0], f[1]));
            case 6:
                return body(factory.RestorePasswordCheck(f[0], f[1], f[2]));
            case 7:
                return body(factory.RestorePasswordUpdate(f[0], f[1], f[2], f[3]));
            case 8:
                // An empty field stands for a missing argument, so both forms of the ping start
                // are reached.
                return body(factory.StartPing(
                    f[0].empty() ? std::nullopt : std::optional<std::string_view>(f[0]),
                    f[1].empty() ? std::nullopt : std::optional<std::string_view>(f[1])));
            // Takes index 9, the last table entry. A path added later needs a case of its own, or
            // it is sent as a ping.
            default:
                return body(factory.Ping(f[0], f[1], std::nullopt));
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

int DevServiceRequest(const std::uint8_t* data, std::size_t size) {
    // Two control bytes are the minimum; an input of exactly two still sends a request, with an
    // empty rest.
    if (size < 2) {
        return 0;
    }
    Fixture& fx = Shared();
    // The first database serves 20000 inputs; the next one triggers Reset and is already answered
    // by the new service.
    if (++fx.Inputs > INPUTS_PER_DATABASE) {
        fx.Reset();
    }
    // For example, byte 23 gives 23 % 10 = 3, the CHECK_USER_META_DATA path.
    const std::size_t index = data[0] % PATH_COUNT;
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string body;
    if (data[1] % 2 == 0) {
        body = std::string(rest);
    } else if (std::optional<std::string> signedBody = SignedBody(index, Fields(rest))) {
        body = std::move(*signedBody);
    } else {
        return 0;
    }
    // Now and then a path the service does not serve.
    const std::string_view path =
        data[1] == 0xFF ? std::string_view("/api/v1/auth/none") : PATHS[index];
    // 0xFF is odd, so a request to the unserved path carries a body signed for PATHS[index].
    AccountServer::AccountService::Reply reply = fx.Service->Handle(path, body);
    Require(reply.Status == 200 || reply.Status == 400 || reply.Status == 404);
    if (reply.Status != 404) {
        // With exceptions switched off, parse returns a discarded value for malformed text, so a
        // bad body ends in the trap.
        Require(!nlohmann::json::parse(reply.Body, nullptr, false).is_discarded());
    }
    return 0;
}

std::vector<std::string> DevServiceSeeds() {
    const std::vector<std::string> fields[PATH_COUNT] = {
        {"en", "player@test.invalid", "correct horse battery", "1", "device-1"},
        {"token-0123", "device-1", "mailhash"},
        {"en", "Player1", "player@test.invalid", "correct horse battery", "12345", "1", "device-1"},
        {"en", "Player1", "player@test.invalid"},
        {"en", "player@test.invalid"},
        {"en", "Player1"},
        {"en", "player@test.invalid", "12345"},
        {"en", "player@test.invalid", "a new long password", "12345"},
        {"token-0123", "mailhash"},
        {"token-0123", "mailhash"},
    };
    std::vector<std::string> seeds;
    for (std::size_t i = 0; i < PATH_COUNT; ++i) {
        std::string joined;
        for (std::size_t k = 0; k < fields[i].size(); ++k) {
            joined += (k > 0 ? "\n" : "") + fields[i][k];
        }
        std::vector<std::string> all = fields[i];
        // Padded to the eight entries that Fields would deliver.
        all.resize(8);
        seeds.push_back(std::string{static_cast<char>(i), '\1'} + joined);
        if (std::optional<std::string> body = SignedBody(i, all)) {
            // The braces make a list of two characters, so the zero byte is kept as content.
            seeds.push_back(std::string{static_cast<char>(i), '\0'} + *body);
        }
    }
    return seeds;
}

}  // namespace VelmoraID::Fuzz
