// End to end at the wire level: the development service runs as a subprocess on a free port, and
// every request is built, escaped, signed and mapped by game_account_net's own code.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "account/net/AccountSettings.h"
#include "account/net/ReplyRecords.h"
#include "account/net/RequestFactory.h"
#include "account/net/RequestWire.h"
#include "account/net/SecurityClient.h"
#include "account/net/VelmoraGame.h"
#include "account/net/WebApiConfig.h"
#include "core/DeploymentSettings.h"
#include "game/account/DevAccountServer.h"
#include "game/account/SlowClients.h"
#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"

namespace VelmoraID {
namespace {

namespace fs = std::filesystem;

// A test transport for the request value: POST Url with Body, its content type and Headers.
eng::HttpResponse Send(const eng::HttpRequest& request) {
    // The search for the slash starts behind the scheme, whose own slashes would match otherwise.
    // With host:80/x after the 7 characters of the scheme, the slash is at 14: the part before it
    // goes to the client, the rest is the path. The Url needs such a slash, since substr throws
    // when there is none.
    const std::string scheme = "http://";
    std::size_t hostEnd = request.Url.find('/', scheme.size());
    httplib::Client client(request.Url.substr(0, hostEnd));
    httplib::Headers headers(request.Headers.begin(), request.Headers.end());
    auto result =
        client.Post(request.Url.substr(hostEnd), headers, request.Body, request.ContentType);
    eng::HttpResponse reply;
    // The result is empty when no HTTP reply arrived. A 400 or 500 is not a failure here: it
    // passes on as a status code, and MapReply decides what it means.
    if (!result) {
        reply.Error = eng::HttpError::ConnectionFailed;
        reply.ErrorMessage = httplib::to_string(result.error());
        return reply;
    }
    reply.StatusCode = result->status;
    reply.Body = result->body;
    return reply;
}

int ConnectLoopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// What arrives on `fd` until the service closes it, `until` shows up, or `limit` passes.
std::string ReadFrom(int fd, std::chrono::milliseconds limit, std::string_view until = {}) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline &&
           (until.empty() || got.find(until) == std::string::npos)) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

std::size_t Occurrences(const std::string& text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AccountServerEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep test processes running side by side out of each
        // other's files. Leftovers under the same name are removed before the service can see
        // them.
        _directory = fs::temp_directory_path() /
                     ("mg-account-e2e-" + std::to_string(getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_directory);
        fs::create_directories(_directory);
        ASSERT_TRUE(_deployment.LoadFile(ACCOUNT_TEST_FIXTURES "/deployment.test.json"));
    }
    void TearDown() override {
        // The service goes first, because it was given this directory to work in.
        _server.reset();
        fs::remove_all(_directory);
    }

    void Start(std::vector<std::string> args = {}) {
        // The service reads the same deployment file as the client side, so both hold the same
        // signing keys.
        _server = std::make_unique<testing::DevAccountServer>(
            ACCOUNT_SERVER_BINARY, ACCOUNT_TEST_FIXTURES "/deployment.test.json", _directory,
            std::move(args));
        ASSERT_GT(_server->Port(), 0) << "the service printed no port";
        // The port is the service's own choice, so the base URL is overridden after the launch and
        // before Load reads the settings.
        _deployment.Set(AccountSettings::BASE_URL,
                        "http://127.0.0.1:" + std::to_string(_server->Port()));
        std::string error;
        auto settings = AccountSettings::Load(_deployment, AccountSettings::Use::Client, error);
        ASSERT_TRUE(settings.has_value()) << error;
        _settings = std::move(*settings);
    }

    RequestFactory Factory(const SecurityClient& security, const std::string& appVersion) const {
        // The version is passed separately from the signing client, which lets a test sign with
        // one version's key and announce another.
        return RequestFactory(security, _settings.GameId, appVersion);
    }

    SecurityClient Security(const std::string& appVersion) const {
        std::string error;
        // The app version selects the signing key, so different versions can give clients whose
        // signatures do not match.
        auto client = _settings.CreateSecurityClient(appVersion, error);
        EXPECT_TRUE(client.has_value()) << error;
        return *client;
    }

    // Sends one record and reads the reply by the module's common rule.
    template <class Reply, class Record>
    ResponseContext<Reply> Exchange(std::string_view path, const Record& record,
                                    bool* maintenance = nullptr) {
        // The module's own path without its frame loop: the record becomes a signed form body, the
        // reply is mapped to a raw result, and that is read into the typed context.
        auto outcome =
            RequestWire::MapReply(Send(RequestWire::Build(_settings.BaseUrl, path, record)));
        if (maintenance) {
            *maintenance = outcome.Maintenance;
        }
        // A reply that cannot be read fails the test, but the caller still gets an error context
        // with the reason in it, so a look at Error stays valid.
        std::string failure;
        auto context = RequestWire::ReadRawResult<Reply>(outcome.Raw, failure);
        EXPECT_TRUE(context.has_value()) << failure;
        return context.value_or(ResponseContext<Reply>::SetupClientError(failure));
    }

    // The form body of a guest's start ping, the service's cheapest request.
    std::string PingBody() const {
        const std::string version(VelmoraGame::Version());
        const SecurityClient security = Security(version);
        return RequestWire::Build(_settings.BaseUrl, WebApiConfig::PING_START,
                                  Factory(security, version).StartPing(std::nullopt, std::nullopt))
            .Body;
    }

    static int Code(const auto& context) {
        // 0 stands for success, so a comparison with an expected error code also fails when the
        // request went through.
        return context.IsError ? static_cast<int>(context.Error->errorcode) : 0;
    }

    fs::path _directory;
    eng::DeploymentSettings _deployment;
    AccountSettings _settings;
    std::unique_ptr<testing::DevAccountServer> _server;
};

// The steps build on each other: the logged code permits the registration, the account permits the
// sign-in, and the token from that sign-in serves the pings and the sign-out.
TEST_F(AccountServerEndToEnd, RegisterConfirmSignInPingAndSignOut) {
    Start({"--ping-data", R"({"motd":"hello"})"});
    const std::string version(VelmoraGame::Version());
    const SecurityClient security = Security(version);
    const RequestFactory requests = Factory(security, version);
    // The same device identity goes into the registration, the sign-ins and the sign-out.
    const std::string ident = SecurityClient::GetIdentityHash("Test Phone", "device-42");
    const std::string mail = "pilot@example.com";
    const std::string nick = "pilot_7";

    auto free = Exchange<RequestOkResult>(WebApiConfig::CHECK_USER_META_DATA,
                                          requests.CheckUserMetaData("en", nick, mail));
    ASSERT_FALSE(free.IsError) << free.Error->message;
    EXPECT_EQ(free.Data->result, "ok");

    auto sent = Exchange<RequestOkResult>(WebApiConfig::VERIFICATION_CODE,
                                          requests.VerificationCode("en", mail));
    ASSERT_FALSE(sent.IsError) << sent.Error->message;
    // The service writes the code to its log, which is where the test picks it up in place of a
    // mailbox.
    const std::string code = _server->LoggedCode("Verification code for " + mail + ": ");
    ASSERT_TRUE(SecurityClient::ValidateVerificationCode(code)) << "no code in the service log";

    // Picks a code that is certain to differ: 00000, or 11111 when the real one happens to be
    // 00000.
    const std::string wrongCode = code == "00000" ? "11111" : "00000";
    // The wrong attempt comes first on purpose: the right code must still work after it.
    auto refused = Exchange<AccountResult>(
        WebApiConfig::REGISTER, requests.RegisterAccount("en", nick, mail, "Secret12",
                                                         _settings.GameId, wrongCode, true, ident));
    EXPECT_EQ(Code(refused), static_cast<int>(ErrorCode::CodeInvalid));

    auto created = Exchange<AccountResult>(
        WebApiConfig::REGISTER, requests.RegisterAccount("en", nick, mail, "Secret12",
                                                         _settings.GameId, code, true, ident));
    ASSERT_FALSE(created.IsError) << created.Error->message;
    EXPECT_EQ(created.Data->atoken.size(), 64u);

    // Each of these two requests has one taken value and one free one, so the error code shows
    // which of them was refused.
    auto taken = Exchange<RequestOkResult>(WebApiConfig::CHECK_USER_META_DATA,
                                           requests.CheckUserMetaData("en", "other", mail));
    EXPECT_EQ(Code(taken), static_cast<int>(ErrorCode::MailUsed));
    taken = Exchange<RequestOkResult>(WebApiConfig::CHECK_USER_META_DATA,
                                      requests.CheckUserMetaData("en", nick, "other@example.com"));
    EXPECT_EQ(Code(taken), static_cast<int>(ErrorCode::NickUsed));

    // Sign in by e-mail; the mail hash is the SHA-1 of the e-mail, as registration assumes.
    auto signedIn = Exchange<AccountLoginResult>(
        WebApiConfig::LOGIN, requests.Login("en", mail, "Secret12", true, ident));
    ASSERT_FALSE(signedIn.IsError) << signedIn.Error->message;
    EXPECT_EQ(signedIn.Data->mhash, SecurityClient::Hash(mail));
    EXPECT_EQ(signedIn.Data->login, nick);
    // This token stays in use after the second sign-in and the refused ones below; none of them
    // may end it.
    const std::string token = signedIn.Data->atoken;

    // A newer app version signs with the newer key; the service follows gmver.
    const SecurityClient newer = Security("1.2.0");
    // Key and announced version agree here. The otherKey request below uses the same key with the
    // older version and is refused.
    auto byNick = Exchange<AccountLoginResult>(
        WebApiConfig::LOGIN, Factory(newer, "1.2.0").Login("en", nick, "Secret12", true, ident));
    EXPECT_FALSE(byNick.IsError);

    struct Refusal {
        const char* Why;
        AuthorizationAccountData Request;
        ErrorCode Expected;
    };
    // The credentials are right and only the seed is exchanged, so the refusal can come from
    // nothing but the signature.
    auto forged = requests.Login("en", mail, "Secret12", true, ident);
    forged.seed = security.GetSeed("someone@else.com");
    // Signed with the key for 1.2.0 while the record announces the running version, so the service
    // checks it against a different key.
    auto otherKey = Factory(newer, version).Login("en", mail, "Secret12", true, ident);
    // An unknown nickname and an unknown e-mail have separate codes, so the service must tell
    // which kind of name it was given.
    const Refusal refusals[] = {
        {"wrong password", requests.Login("en", nick, "Secret13", true, ident),
         ErrorCode::PasswordIncorrect},
        {"unknown nickname", requests.Login("en", "nobody", "Secret12", true, ident),
         ErrorCode::NickNotFound},
        {"unknown e-mail", requests.Login("en", "no@example.com", "Secret12", true, ident),
         ErrorCode::MailNotFound},
        {"signature over another subject", forged, ErrorCode::RequestInvalidSignature},
        {"signed with another version's key", otherKey, ErrorCode::RequestInvalidSignature},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(Code(Exchange<AccountLoginResult>(WebApiConfig::LOGIN, r.Request)),
                  static_cast<int>(r.Expected))
            << r.Why;
    }

    // Without a token and a mail hash the ping counts as a guest's: it succeeds, reports no user
    // and still carries the data given on the command line.
    auto guest = Exchange<PingResult>(WebApiConfig::PING_START,
                                      requests.StartPing(std::nullopt, std::nullopt));
    ASSERT_FALSE(guest.IsError);
    EXPECT_FALSE(guest.Data->user);
    EXPECT_EQ(guest.Data->data, (StringMap{{"motd", "hello"}}));
    auto start = Exchange<PingResult>(WebApiConfig::PING_START,
                                      requests.StartPing(token, signedIn.Data->mhash));
    EXPECT_TRUE(start.Data->user);
    auto live = Exchange<PingResult>(WebApiConfig::PING_LIVE,
                                     requests.Ping(token, signedIn.Data->mhash, std::nullopt));
    ASSERT_FALSE(live.IsError) << live.Error->message;
    EXPECT_EQ(live.Data->data, (StringMap{{"motd", "hello"}}));

    auto out = Exchange<RequestOkResult>(WebApiConfig::LOGOUT,
                                         requests.Logout(token, ident, signedIn.Data->mhash));
    ASSERT_FALSE(out.IsError) << out.Error->message;
    EXPECT_EQ(out.Data->result, "ok");
    // The first sign-out ended the token, so repeating the identical request must be refused.
    auto again = Exchange<RequestOkResult>(WebApiConfig::LOGOUT,
                                           requests.Logout(token, ident, signedIn.Data->mhash));
    EXPECT_EQ(Code(again), static_cast<int>(ErrorCode::AtokenInvalid));
}

// Nickname, address and passwords are Cyrillic, which takes multi-byte text through escaping,
// signing and the service's log.
TEST_F(AccountServerEndToEnd, PasswordRecovery) {
    Start();
    const std::string version(VelmoraGame::Version());
    const SecurityClient security = Security(version);
    const RequestFactory requests = Factory(security, version);
    const std::string ident = SecurityClient::GetIdentityHash("Test Phone", "device-43");
    const std::string mail = "иван@почта.рф";
    const std::string nick = "Иван";

    ASSERT_FALSE(Exchange<RequestOkResult>(WebApiConfig::VERIFICATION_CODE,
                                           requests.VerificationCode("ru", mail))
                     .IsError);
    const std::string code = _server->LoggedCode("Verification code for " + mail + ": ");
    ASSERT_FALSE(
        Exchange<AccountResult>(WebApiConfig::REGISTER,
                                requests.RegisterAccount("ru", nick, mail, "Пароль123",
                                                         _settings.GameId, code, true, ident))
            .IsError);

    // An unknown name is refused outright, before a recovery code exists.
    auto unknown = Exchange<RequestOkResult>(WebApiConfig::RESTORE_PASSWORD,
                                             requests.RestorePassword("ru", "nobody"));
    EXPECT_EQ(Code(unknown), static_cast<int>(ErrorCode::NickNotFound));

    ASSERT_FALSE(Exchange<RequestOkResult>(WebApiConfig::RESTORE_PASSWORD,
                                           requests.RestorePassword("ru", nick))
                     .IsError);
    // Recovery was requested by nickname, yet the log line names the e-mail: the service looked up
    // the account's address.
    const std::string recovery = _server->LoggedCode("Password recovery code for " + mail + ": ");
    ASSERT_TRUE(SecurityClient::ValidateVerificationCode(recovery));
    const std::string wrong = recovery == "00000" ? "11111" : "00000";
    // One recovery code has to last through four steps: a wrong guess, a successful check, a
    // refused new password and the final update. Neither the check nor the refusal may use it up.
    EXPECT_EQ(Code(Exchange<RequestOkResult>(WebApiConfig::RESTORE_PASSWORD_CHECK,
                                             requests.RestorePasswordCheck("ru", nick, wrong))),
              static_cast<int>(ErrorCode::CodeInvalid));
    EXPECT_FALSE(Exchange<RequestOkResult>(WebApiConfig::RESTORE_PASSWORD_CHECK,
                                           requests.RestorePasswordCheck("ru", nick, recovery))
                     .IsError);
    // This password has no digit and no capital, while the accepted one below has both. The code
    // is correct, so the refusal is about the format.
    auto weak = Exchange<RequestOkResult>(
        WebApiConfig::RESTORE_PASSWORD_UPDATE,
        requests.RestorePasswordUpdate("ru", nick, "lettersonly", recovery));
    EXPECT_EQ(Code(weak), static_cast<int>(ErrorCode::UserdataFormatInvalid));
    EXPECT_FALSE(
        Exchange<RequestOkResult>(WebApiConfig::RESTORE_PASSWORD_UPDATE,
                                  requests.RestorePasswordUpdate("ru", nick, "Новый456", recovery))
            .IsError);

    // The old password is tried by nickname and the new one by e-mail, so the change is seen to
    // hold for the account under both names.
    EXPECT_EQ(Code(Exchange<AccountLoginResult>(
                  WebApiConfig::LOGIN, requests.Login("ru", nick, "Пароль123", true, ident))),
              static_cast<int>(ErrorCode::PasswordIncorrect));
    EXPECT_FALSE(Exchange<AccountLoginResult>(WebApiConfig::LOGIN,
                                              requests.Login("ru", mail, "Новый456", true, ident))
                     .IsError);
}

TEST_F(AccountServerEndToEnd, MaintenanceRefusesEveryRequest) {
    // 1767225600 is 2026-01-01 00:00 UTC; the service has to hand this number back unchanged.
    Start({"--maintenance", "--retry-after", "1767225600"});
    const std::string version(VelmoraGame::Version());
    const SecurityClient security = Security(version);
    const RequestFactory requests = Factory(security, version);
    bool maintenance = false;
    auto ping = Exchange<PingResult>(WebApiConfig::PING_START,
                                     requests.StartPing(std::nullopt, std::nullopt), &maintenance);
    // The flag comes from mapping the raw reply and the code from reading its body, so the two are
    // checked separately.
    EXPECT_TRUE(maintenance);
    EXPECT_EQ(Code(ping), static_cast<int>(ErrorCode::Maintenance));

    // Exchange would return the typed context, but the end time is read from the raw reply text,
    // so this request is mapped by hand. The account does not exist, and maintenance is still the
    // answer.
    auto raw = RequestWire::MapReply(
        Send(RequestWire::Build(_settings.BaseUrl, WebApiConfig::LOGIN,
                                requests.Login("en", "a@b.cd", "Secret12", true, "x"))));
    EXPECT_TRUE(raw.Maintenance);
    EXPECT_EQ(RequestWire::MaintenanceEnd(raw.Raw.RawData), 1767225600);
}

TEST_F(AccountServerEndToEnd, IdleConnectionsDoNotHoldUpARequest) {
    Start();
    std::vector<int> idle;
    for (int i = 0; i < 50; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(_server->Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
        idle.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string version(VelmoraGame::Version());
    const SecurityClient security = Security(version);
    const auto started = std::chrono::steady_clock::now();
    auto guest = Exchange<PingResult>(
        WebApiConfig::PING_START, Factory(security, version).StartPing(std::nullopt, std::nullopt));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(guest.IsError);
    // Queued behind the idle connections it took seconds.
    EXPECT_LT(waited, std::chrono::milliseconds(800));
    for (int fd : idle) {
        close(fd);
    }
}

TEST_F(AccountServerEndToEnd, OnlyPostIsAllowedOnTheServicePaths) {
    Start();
    httplib::Client client("127.0.0.1", _server->Port());
    const std::string path(WebApiConfig::LOGIN);
    struct Case {
        const char* method;
        httplib::Result result;
    };
    Case cases[] = {{"GET", client.Get(path)},
                    {"PUT", client.Put(path, "{}", "application/json")},
                    {"DELETE", client.Delete(path)}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.method);
        ASSERT_TRUE(c.result);
        EXPECT_EQ(c.result->status, 405);
        EXPECT_EQ(c.result->get_header_value("Allow"), "POST");
    }
    auto unknown =
        client.Post("/api/v1/auth/nothing-here", "x", "application/x-www-form-urlencoded");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

TEST_F(AccountServerEndToEnd, WhatAClientSendsCannotWriteLinesOfItsOwnIntoTheLog) {
    Start();
    const std::string version(VelmoraGame::Version());
    const SecurityClient security = Security(version);
    const std::string forged = "Verification code for victim@example.com: 12345";
    auto refused = Exchange<RequestOkResult>(
        WebApiConfig::VERIFICATION_CODE,
        Factory(security, version).VerificationCode("en", "me@example.com\n" + forged));
    // The address is refused outright; the line that says so keeps the break as an escape.
    EXPECT_EQ(Code(refused), static_cast<int>(ErrorCode::UserdataFormatInvalid));
    EXPECT_EQ(_server->Stop(SIGTERM), 0);
    std::ifstream in(_directory / "server.log");
    std::string line;
    int forgedLines = 0;
    int escaped = 0;
    int codes = 0;
    while (std::getline(in, line)) {
        forgedLines += line.rfind(forged, 0) == 0 || line.find("] " + forged) != std::string::npos;
        escaped += line.find("me@example.com\\n" + forged) != std::string::npos;
        codes += line.find("Verification code for me@") != std::string::npos;
    }
    EXPECT_EQ(forgedLines, 0);
    EXPECT_EQ(escaped, 1);
    EXPECT_EQ(codes, 0);
}

// Stopped by either signal, the service says so, writes out every line logged before it (the
// e-mailed code among them) and exits 0.
TEST_F(AccountServerEndToEnd, StopsCleanlyOnSigtermAndSigint) {
    struct Case {
        int Signal;
        const char* Name;
    };
    for (const Case c : {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}}) {
        SCOPED_TRACE(c.Name);
        Start();
        const std::string version(VelmoraGame::Version());
        const SecurityClient security = Security(version);
        const std::string mail = std::string("stop-") + c.Name + "@example.com";
        auto sent =
            Exchange<RequestOkResult>(WebApiConfig::VERIFICATION_CODE,
                                      Factory(security, version).VerificationCode("en", mail));
        ASSERT_FALSE(sent.IsError);
        // At once: the code's line is still queued for the log's writer.
        const int status = _server->Stop(c.Signal);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string log = ReadWholeFile(_server->LogPath());
        EXPECT_NE(log.find("Verification code for " + mail + ": "), std::string::npos) << log;
        EXPECT_NE(log.find(std::string("Account service stopping on ") + c.Name), std::string::npos)
            << log;
        const std::string last = "Account service stopped\n";
        EXPECT_TRUE(log.size() >= last.size() &&
                    log.compare(log.size() - last.size(), last.size(), last) == 0)
            << log;
        _server.reset();
    }
}

// Slow clients cost the service a descriptor each and no thread: with a thousand of them
// trickling header lines, a fresh request is answered at once.
TEST_F(AccountServerEndToEnd, AThousandSlowClientsDoNotHoldUpAFreshRequest) {
    Start();
    const std::string body = PingBody();
    const std::string path(WebApiConfig::PING_START);
    testing::SlowClients slow(_server->Port(), 1000, std::chrono::milliseconds(500));
    for (int wait = 0; wait < 100 && !slow.AllConnected(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(slow.AllConnected()) << "only part of the slow clients got a connection";
    std::vector<double> latencies;
    for (int i = 0; i < 12; ++i) {
        httplib::Client client("127.0.0.1", _server->Port());
        client.set_connection_timeout(3);
        client.set_read_timeout(3);
        const auto sent = std::chrono::steady_clock::now();
        auto reply = client.Post(path, body, "application/x-www-form-urlencoded");
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent)
                .count());
        ASSERT_TRUE(reply) << "request " << i << ": " << httplib::to_string(reply.error());
        EXPECT_EQ(reply->status, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("fresh request with 1000 slow clients: median %.2f ms, worst %.2f ms\n",
                latencies[latencies.size() / 2], latencies.back());
    // Behind a thread for each slow client, requests waited for seconds or timed out.
    EXPECT_LT(latencies.back(), 1000.0);
    EXPECT_EQ(slow.TimedOut(), 0) << "the run is shorter than a request's deadline";
}

// A request must arrive whole within 5 s of its first byte, however steadily it trickles.
TEST_F(AccountServerEndToEnd, ARequestThatTricklesIsCutOffAtItsDeadline) {
    Start();
    const int fd = ConnectLoopback(_server->Port());
    ASSERT_GE(fd, 0);
    const auto started = std::chrono::steady_clock::now();
    const std::string head =
        "POST " + std::string(WebApiConfig::PING_START) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    ASSERT_EQ(send(fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    std::string reply;
    // A line every half second for at most 8 s: each read on its own comes well in time.
    for (int line = 0; line < 16 && reply.empty(); ++line) {
        reply = ReadFrom(fd, std::chrono::milliseconds(500));
        const std::string header = "X-Line-" + std::to_string(line) + ": 1\r\n";
        send(fd, header.data(), header.size(), MSG_NOSIGNAL);
    }
    reply += ReadFrom(fd, std::chrono::milliseconds(1500));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    close(fd);
    EXPECT_EQ(reply.rfind("HTTP/1.1 408 Request Timeout\r\n", 0), 0u) << reply;
    EXPECT_NE(reply.find("Connection: close"), std::string::npos);
    EXPECT_GT(seconds, 4.5);
    EXPECT_LT(seconds, 7.5);
}

// Requests gathered by the service before they are handled are framed as the HTTP layer reads
// them: pipelined, chunked, waiting for "100 Continue", or refused for their size or framing.
TEST_F(AccountServerEndToEnd, RequestsAreFramedAndRefusedOnTheWire) {
    Start();
    const std::string body = PingBody();
    const std::string path(WebApiConfig::PING_START);
    const std::string head = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                             "Content-Type: application/x-www-form-urlencoded\r\n";
    auto withLength = [&](const std::string& extra, const std::string& content) {
        return head + extra + "Content-Length: " + std::to_string(content.size()) + "\r\n\r\n" +
               content;
    };
    char hex[16];
    std::snprintf(hex, sizeof hex, "%zx", body.size() - 10);
    const std::string chunked = head + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                                hex + "\r\n" + body.substr(0, body.size() - 10) + "\r\na\r\n" +
                                body.substr(body.size() - 10) + "\r\n0\r\n\r\n";
    struct Case {
        const char* Why;
        std::string Bytes;
        std::string Status;  // of every reply
        std::size_t Replies;
    };
    const Case cases[] = {
        {"two requests in one write",
         withLength("", body) + withLength("Connection: close\r\n", body), "HTTP/1.1 200 OK", 2},
        {"a chunked body", chunked, "HTTP/1.1 200 OK", 1},
        {"a body above 64 KiB, declared", head + "Content-Length: 70000\r\n\r\n",
         "HTTP/1.1 413 Payload Too Large", 1},
        {"a form body above 8 KiB", withLength("", std::string(9000, 'a')),
         "HTTP/1.1 413 Payload Too Large", 1},
        {"a head above 16 KiB", head + "X-Long: " + std::string(20000, 'a') + "\r\n\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large", 1},
        {"a length that is no number", head + "Content-Length: 12x\r\n\r\n",
         "HTTP/1.1 400 Bad Request", 1},
        {"a chunk size that is no number", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n",
         "HTTP/1.1 400 Bad Request", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        const int fd = ConnectLoopback(_server->Port());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, c.Bytes.data(), c.Bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(c.Bytes.size()));
        const std::string reply = ReadFrom(fd, std::chrono::milliseconds(3000));
        close(fd);
        EXPECT_EQ(Occurrences(reply, "HTTP/1.1 "), c.Replies) << reply;
        EXPECT_EQ(Occurrences(reply, c.Status + "\r\n"), c.Replies) << reply;
    }

    // A client that waits for "100 Continue" before its body gets exactly one.
    const int fd = ConnectLoopback(_server->Port());
    ASSERT_GE(fd, 0);
    const std::string expecting = head + "Expect: 100-continue\r\nConnection: close\r\n" +
                                  "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    send(fd, expecting.data(), expecting.size(), MSG_NOSIGNAL);
    std::string reply = ReadFrom(fd, std::chrono::milliseconds(3000), "\r\n\r\n");
    EXPECT_EQ(reply, "HTTP/1.1 100 Continue\r\n\r\n");
    send(fd, body.data(), body.size(), MSG_NOSIGNAL);
    reply += ReadFrom(fd, std::chrono::milliseconds(3000));
    close(fd);
    EXPECT_EQ(Occurrences(reply, "100 Continue"), 1u) << reply;
    EXPECT_EQ(Occurrences(reply, "HTTP/1.1 200 OK\r\n"), 1u) << reply;
}

TEST_F(AccountServerEndToEnd, DroppedConnectionIsAClientError) {
    Start();
    // Start has to succeed first, as it supplies an address on which a service was really
    // listening.
    const std::string base = _settings.BaseUrl;
    _server.reset();  // the service is gone: nothing listens on the port any more
    // BuildRequest takes a finished body instead of a record; its content does not matter, as
    // nobody receives it.
    auto outcome =
        RequestWire::MapReply(Send(RequestWire::BuildRequest(base, WebApiConfig::LOGIN, "{}")));
    // Send reports ConnectionFailed without a status, and MapReply turns that into the module's
    // own error 99, so callers read it like an error from the service.
    EXPECT_EQ(outcome.Raw,
              (RequestRawResult{true, R"({"errorcode":99,"message":"Client error!"})"}));
}

}  // namespace
}  // namespace VelmoraID
