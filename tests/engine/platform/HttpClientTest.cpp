/*
 * Sends requests from the HTTP client to servers on the loopback address and checks the bytes,
 * status codes, failure kinds and timing that come back. A request is a task; Capture awaits it
 * and stores the response in an Outcome, while the test runs frames until that is filled. The
 * client is registered as a system of the world, so stepping the world lets requests complete. The
 * closing test puts a fake transport through the same cycle without a network.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "LoopbackServers.h"
#include "platform/FakeHttpTransport.h"
#include "platform/HttpClient.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

using Seconds = std::chrono::duration<double>;

struct Outcome {
    std::optional<HttpResponse> Response;
    std::thread::id Thread;
};

// The Outcome must outlive the request, because the coroutine writes through the pointer when the
// reply arrives. Response is set last, since its presence is what Await takes as completion.
Task<void> Capture(Task<HttpResponse> task, Outcome* out) {
    HttpResponse response = co_await task;
    out->Thread = std::this_thread::get_id();
    out->Response = std::move(response);
}

class HttpClientTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        server = std::make_unique<testing::LoopbackHttpServer>();
        client = std::make_unique<HttpClient>();
        world->AddSystem(client.get());
    }

    void TearDown() override {
        // The world was given a bare pointer, so it has to let go of the client before the client
        // is destroyed.
        world->RemoveSystem(client.get());
        client.reset();  // closes kept-alive connections, so the server stops at once
        server.reset();
        EngineFixture::TearDown();
    }

    // Runs frames (sleeping a little between them: the network runs in real time) until the
    // request completes.
    HttpResponse Await(Task<HttpResponse> task, Outcome* outcome = nullptr) {
        Outcome local;
        Outcome* out = outcome != nullptr ? outcome : &local;
        Capture(std::move(task), out).Forget();
        // The limit turns a request that never completes into a failed check instead of a test
        // that hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!out->Response && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(out->Response.has_value()) << "the request never completed";
        return out->Response.value_or(HttpResponse{});
    }

    HttpResponse Post(const std::string& url, int timeoutMs = HttpRequest::DEFAULT_TIMEOUT_MS) {
        return Await(client->PostForm(url, "a=1", HttpRequest::FORM_CONTENT_TYPE, {}, timeoutMs));
    }

    std::unique_ptr<testing::LoopbackHttpServer> server;
    std::unique_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, BodyAndHeadersArriveByteForByteBothWays) {
    static constexpr char BODY[] = "%7b%22mail%22%3a%22a%40b.c%22%7d\0\x01\xff\r\nend";
    // The text holds a zero byte in the middle, so the length is given explicitly; a string built
    // from the pointer alone would end there. The - 1 drops only the terminator that the compiler
    // adds.
    const std::string body(BODY, sizeof BODY - 1);
    Outcome outcome;
    HttpResponse response =
        Await(client->PostForm(server->Url("/echo"), body, "application/x-www-form-urlencoded",
                               {{"X-Test", "one two"}}),
              &outcome);

    EXPECT_EQ(response.Error, HttpError::None) << response.ErrorMessage;
    EXPECT_EQ(response.StatusCode, 200);
    EXPECT_TRUE(response.IsSuccess());
    EXPECT_EQ(response.Body, testing::LoopbackHttpServer::REPLY_BODY);
    const testing::LoopbackHttpServer::Received received = server->LastEcho();
    EXPECT_EQ(received.Count, 1);
    EXPECT_EQ(received.Body, body);
    EXPECT_EQ(received.ContentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(received.CustomHeader, "one two");
    EXPECT_EQ(outcome.Thread, std::this_thread::get_id()) << "continuation off the main thread";
}

TEST_F(HttpClientTest, StatusCodesPassThroughWithTheirBodies) {
    struct Row {
        const char* Path;
        int Status;
        const char* Body;
    };
    const Row rows[] = {
        {"/status/400", 400, "status 400"},
        {"/status/500", 500, "status 500"},
        {"/status/503", 503, "status 503"},
        {"/redirect", 302, ""},  // never followed, least of all to another scheme
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Path);
        HttpResponse response = Post(server->Url(row.Path));
        // An HTTP error status is still a complete exchange: a 400 arrives with its body and
        // HttpError::None, and only IsSuccess tells it from a good reply.
        EXPECT_EQ(response.Error, HttpError::None) << response.ErrorMessage;
        EXPECT_EQ(response.StatusCode, row.Status);
        EXPECT_EQ(response.Body, row.Body);
        EXPECT_FALSE(response.IsSuccess());
    }
}

TEST_F(HttpClientTest, TransportFailuresAreToldApart) {
    testing::RawReplyServer hangsUp("");
    // Promises 100 bytes but delivers the 9 of "only part" before closing, so the client sees the
    // connection end inside the body.
    testing::RawReplyServer cutsOff("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly part");
    testing::RawReplyServer babbles(std::string(300, '\x07') + "\r\n\r\n");
    const std::string nobody = "http://127.0.0.1:" + std::to_string(testing::ClosedPort());
    struct Row {
        const char* Name;
        std::string Url;
        int TimeoutMs;
        HttpError Error;
    };
    // The timeout row allows 200 ms on a route that holds its answer for up to 5 s. The other rows
    // get 5000 ms, so their own failure should come well before the time limit.
    const Row rows[] = {
        {"closed without reply", hangsUp.Url("/x"), 5000, HttpError::ConnectionDropped},
        {"closed mid-body", cutsOff.Url("/x"), 5000, HttpError::ConnectionDropped},
        {"garbage reply", babbles.Url("/x"), 5000, HttpError::Other},
        {"nobody listening", nobody + "/x", 5000, HttpError::ConnectionFailed},
        {"too slow", server->Url("/slow"), 200, HttpError::Timeout},
        {"TLS to a plain server", "https://127.0.0.1:" + std::to_string(server->Port()) + "/echo",
         5000, HttpError::Tls},
        {"oversized reply", server->Url("/big"), 5000, HttpError::ResponseTooLarge},
        {"oversized chunked reply", server->Url("/big-chunked"), 5000, HttpError::ResponseTooLarge},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        HttpResponse response = Post(row.Url, row.TimeoutMs);
        EXPECT_EQ(response.Error, row.Error)
            << HttpErrorName(response.Error) << ": " << response.ErrorMessage;
        // A failure leaves no partial result: the cut-off reply had already sent status 200 and
        // some of its body, yet neither may show here.
        EXPECT_EQ(response.StatusCode, 0);
        EXPECT_TRUE(response.Body.empty());
        EXPECT_FALSE(response.ErrorMessage.empty());
    }
}

TEST_F(HttpClientTest, UnsafeRequestsAreRefusedOnALaterFrame) {
    struct Row {
        const char* Name;
        HttpRequest Request;
    };
    auto make = [&](std::string url, HttpHeaders headers = {}, std::string type = "text/plain") {
        HttpRequest r;
        r.Url = std::move(url);
        r.Headers = std::move(headers);
        r.ContentType = std::move(type);
        return r;
    };
    const Row rows[] = {
        {"file scheme", make("file:///etc/passwd")},
        {"ftp scheme", make("ftp://127.0.0.1/x")},
        {"header injection", make(server->Url("/echo"), {{"X-Test", "a\r\nX-Evil: 1"}})},
        {"content type injection", make(server->Url("/echo"), {}, "text/plain\r\nX-Evil: 1")},
        {"nameless header", make(server->Url("/echo"), {{"", "x"}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Task<HttpResponse> task = client->Send(row.Request);
        // Even a request refused without any network traffic must not finish inside the call, so
        // callers can rely on the answer coming later.
        EXPECT_FALSE(task.IsCompleted()) << "completed inside Send";
        HttpResponse response = Await(task);
        EXPECT_EQ(response.Error, HttpError::InvalidRequest);
    }
    // Three of the rows aim at /echo, so a count of 0 shows that none of them got as far as the
    // server.
    EXPECT_EQ(server->LastEcho().Count, 0);
}

TEST_F(HttpClientTest, PollingNeverWaitsForTheNetwork) {
    Outcome outcome;
    Capture(client->PostForm(server->Url("/slow"), "x"), &outcome).Forget();
    std::vector<double> polls;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    while (std::chrono::steady_clock::now() < end) {
        const auto start = std::chrono::steady_clock::now();
        // Called directly and not through Step, so that only the client's own work is timed.
        client->Poll();
        polls.push_back(Seconds(std::chrono::steady_clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Still waiting for the reply, so all the polls timed above ran while a request was open.
    ASSERT_FALSE(outcome.Response.has_value());
    std::sort(polls.begin(), polls.end());
    // The list is sorted, so the middle element is the median and the last the slowest. The wider
    // 20 ms limit on the slowest tolerates a single interruption by the system, which the 1 ms
    // median would not show.
    EXPECT_LT(polls[polls.size() / 2], 0.001) << "median poll";
    EXPECT_LT(polls.back(), 0.02) << "slowest poll";

    // The release stays in force, so the second /slow request below is answered without waiting.
    server->ReleaseSlow();
    HttpResponse late = Await(client->Send(HttpRequest{server->Url("/slow"), "y"}));
    EXPECT_EQ(late.StatusCode, 200);
}

TEST_F(HttpClientTest, ShutdownCancelsPendingRequests) {
    Outcome outcome;
    Capture(client->PostForm(server->Url("/slow"), "x"), &outcome).Forget();
    Step();
    // No frame runs after this call, so the pending request must be completed, as cancelled,
    // during Quit itself.
    world->Quit();
    ASSERT_TRUE(outcome.Response.has_value());
    EXPECT_EQ(outcome.Response->Error, HttpError::Cancelled);
    EXPECT_EQ(client->PendingCount(), 0u);
}

class FakeHttpTransportTest : public testing::EngineFixture {};

TEST_F(FakeHttpTransportTest, RecordsRequestsAndRepliesOnALaterFrame) {
    FakeHttpTransport fake;
    world->AddSystem(&fake);
    fake.SetResponder([](const HttpRequest& request) {
        HttpResponse response;
        response.StatusCode = 201;
        response.Body = "got " + request.Body;
        return response;
    });

    Outcome first;
    Capture(fake.PostForm("https://example.test/a", "one"), &first).Forget();
    // The request is recorded during the call itself, while its reply has to wait for the next
    // Step.
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(fake.Requests()[0].Url, "https://example.test/a");
    EXPECT_FALSE(first.Response.has_value());
    Step();
    ASSERT_TRUE(first.Response.has_value());
    EXPECT_EQ(first.Response->StatusCode, 201);
    EXPECT_EQ(first.Response->Body, "got one");

    // While held, replies stay back however many frames pass, here ten; once the hold is lifted,
    // one frame delivers them.
    fake.SetHold(true);
    Outcome held;
    Capture(fake.PostForm("https://example.test/b", "two"), &held).Forget();
    Step(10);
    EXPECT_FALSE(held.Response.has_value());
    fake.SetHold(false);
    Step();
    ASSERT_TRUE(held.Response.has_value());
    EXPECT_EQ(held.Response->Body, "got two");
    // The fake is a local variable and the fixture's world outlives the test body, so it must be
    // unregistered before it goes out of scope.
    world->RemoveSystem(&fake);
}

}  // namespace
}  // namespace eng
