// HttpClient: plain HTTP GET (or HEAD) requests for the game's small look-ups (address echo, country), never
// blocking a frame.
//
// `Get` starts a request and returns its id at once; the hub's frame slot moves every request on (Update)
// without waiting, and `Result` tells how it stands. A request ends as Failed on a network error, an HTTP
// status outside 200-299, an answer larger than its `maxBytes`, or its own time-out; `error` then says
// which. Only http:// and https:// addresses are taken, and redirects are not followed, so a look-up goes
// to the address it was given and nowhere else. `Release` ends a request (running or not) and frees it.
// CurlHttpClient is the one implementation: libcurl's multi interface, polled. Depends on Service and Log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/Service.h"

namespace ty {

enum class HttpStatus { Running, Succeeded, Failed };

struct HttpGetOptions {
    // The whole request, connection included; the caller may give up earlier by game time.
    int timeoutMilliseconds = 10000;
    // The largest answer kept; a longer one fails the request instead of growing without end.
    size_t maxBytes = 16 * 1024;
    // A HEAD request: only the status line and headers come back (a connectivity check needs no body).
    bool headOnly = false;
};

struct HttpResult {
    HttpStatus status = HttpStatus::Running;
    long code = 0;  // the HTTP status code, 0 when no answer came
    std::string body;
    std::string error;  // why it failed; empty otherwise
};

using HttpRequestId = uint32_t;
inline constexpr HttpRequestId kNoHttpRequest = 0;

class HttpClient : public Service {
  public:
    // Starts a GET; kNoHttpRequest (logged) when the address is not an http(s) address or the request could
    // not be made.
    virtual HttpRequestId Get(std::string_view address, const HttpGetOptions& options = {}) = 0;
    // Null for an id that is unknown or released.
    virtual const HttpResult* Result(HttpRequestId id) const = 0;
    virtual void Release(HttpRequestId id) = 0;
    virtual size_t RunningCount() const = 0;
};

// True for an address that starts with "http://" or "https://" (either case) and has something after it.
bool IsWebAddress(std::string_view address);

class CurlHttpClient final : public HttpClient {
  public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestId Get(std::string_view address, const HttpGetOptions& options = {}) override;
    const HttpResult* Result(HttpRequestId id) const override;
    void Release(HttpRequestId id) override;
    size_t RunningCount() const override;
    void Update() override;
    void AppQuit() override;
    // Blocks up to `milliseconds` until a running request's connection has something to do. For tests and
    // tools that step requests by hand; the frame loop never calls it.
    void WaitForNetwork(int milliseconds);

    // Kept inside the source file; named here so libcurl's callbacks can reach them.
    struct Request;
    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace ty
