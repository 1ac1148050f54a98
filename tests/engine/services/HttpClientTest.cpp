// The HTTP client against a server of the tests' own: what a finished, refused, broken or oversized answer
// turns into, and that a request can be given up.
#include "engine/services/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/LocalHttpServer.h"

namespace {

using ty::CurlHttpClient;
using ty::HttpStatus;
using ty::testing::HttpRoute;
using ty::testing::LocalHttpServer;

// Steps the client until the request ends or `seconds` of real time have passed.
const ty::HttpResult* RunUntilDone(CurlHttpClient& client, ty::HttpRequestId id, double seconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        client.Update();
        const ty::HttpResult* result = client.Result(id);
        if (!result || result->status != HttpStatus::Running)
            return result;
        client.WaitForNetwork(20);
    }
    return client.Result(id);
}

TEST(HttpClientTest, AnswersBecomeSuccessOrAFailureThatSaysWhy) {
    LocalHttpServer server({
        {"/ok", {HttpRoute::Kind::Answer, 200, "203.0.113.7\n"}},
        {"/broken", {HttpRoute::Kind::Answer, 500, "oops"}},
        {"/closed", {HttpRoute::Kind::Close}},
        {"/big", {HttpRoute::Kind::Answer, 200, std::string(5000, 'x')}},
        {"/late", {HttpRoute::Kind::Answer, 200, "late", 100}},
    });
    const struct {
        const char* path;
        size_t maxBytes;
        HttpStatus status;
        long code;
        const char* body;
        const char* errorHolds;
    } cases[] = {
        {"/ok", 1024, HttpStatus::Succeeded, 200, "203.0.113.7\n", ""},
        {"/late", 1024, HttpStatus::Succeeded, 200, "late", ""},
        {"/broken", 1024, HttpStatus::Failed, 500, "", "HTTP status 500"},
        {"/missing", 1024, HttpStatus::Failed, 404, "", "HTTP status 404"},
        {"/closed", 1024, HttpStatus::Failed, 0, "", ""},
        {"/big", 4096, HttpStatus::Failed, 200, "", "larger than 4096 bytes"},
        {"/big", 5000, HttpStatus::Succeeded, 200, nullptr, ""},
    };
    CurlHttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ty::HttpGetOptions options;
        options.maxBytes = c.maxBytes;
        const ty::HttpRequestId id = client.Get(server.Address(c.path), options);
        ASSERT_NE(id, ty::kNoHttpRequest);
        const ty::HttpResult* result = RunUntilDone(client, id);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->status, c.status) << result->error;
        EXPECT_EQ(result->code, c.code);
        if (c.body) {
            EXPECT_EQ(result->body, c.body);
        }
        if (c.status == HttpStatus::Failed) {
            EXPECT_FALSE(result->error.empty());
        }
        EXPECT_NE(result->error.find(c.errorHolds), std::string::npos) << result->error;
        client.Release(id);
        EXPECT_EQ(client.Result(id), nullptr);
    }
}

TEST(HttpClientTest, AHeadRequestBringsTheStatusWithoutTheBody) {
    LocalHttpServer server({
        {"/ok", {HttpRoute::Kind::Answer, 200, "a body nobody asked for"}},
        {"/empty", {HttpRoute::Kind::Answer, 204, ""}},
    });
    const struct {
        const char* path;
        long code;
    } cases[] = {{"/ok", 200}, {"/empty", 204}};
    CurlHttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ty::HttpGetOptions options;
        options.headOnly = true;
        const ty::HttpRequestId id = client.Get(server.Address(c.path), options);
        ASSERT_NE(id, ty::kNoHttpRequest);
        const ty::HttpResult* result = RunUntilDone(client, id);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->status, HttpStatus::Succeeded) << result->error;
        EXPECT_EQ(result->code, c.code);
        EXPECT_EQ(result->body, "");
        client.Release(id);
    }
    EXPECT_EQ(server.RequestedMethods(), (std::vector<std::string>{"HEAD", "HEAD"}));
}

TEST(HttpClientTest, OnlyWebAddressesAreRequested) {
    const struct {
        const char* address;
        bool web;
    } cases[] = {
        {"http://127.0.0.1/x", true},  {"HTTPS://example.org/", true}, {"http://", false},
        {"file:///etc/passwd", false}, {"ftp://example.org/", false},  {"", false},
        {"gopher://x", false},         {" http://x", false},
    };
    CurlHttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(ty::IsWebAddress(c.address), c.web);
        if (!c.web) {
            EXPECT_EQ(client.Get(c.address), ty::kNoHttpRequest);
        }
    }
    EXPECT_EQ(client.RunningCount(), 0u);
}

TEST(HttpClientTest, ASilentServerEndsInTheRequestsOwnTimeOutOrARelease) {
    LocalHttpServer server({{"/silent", {HttpRoute::Kind::Silent}}});
    CurlHttpClient client;
    ty::HttpGetOptions options;
    options.timeoutMilliseconds = 200;
    const ty::HttpRequestId timed = client.Get(server.Address("/silent"), options);
    const ty::HttpResult* result = RunUntilDone(client, timed);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->status, HttpStatus::Failed);
    EXPECT_EQ(result->code, 0);

    options.timeoutMilliseconds = 60000;
    const ty::HttpRequestId released = client.Get(server.Address("/silent"), options);
    client.Update();
    EXPECT_EQ(client.RunningCount(), 1u);
    client.Release(released);
    EXPECT_EQ(client.RunningCount(), 0u);
    EXPECT_EQ(client.Result(released), nullptr);
}

}  // namespace
