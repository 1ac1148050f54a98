/*
 * Runs HTTP requests side by side on one libcurl multi handle without blocking. Get checks the
 * address, sets up a Request and adds it to the multi handle; each Update moves the transfers on
 * and turns finished ones into a result, which Result exposes until Release. While a transfer
 * runs, libcurl holds pointers into its Request, so a Request must be detached before it is freed.
 */
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/Log.h"

namespace ty {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // The cast matters: tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

void InitCurlOnce() {
    // The process-wide set-up libcurl wants before the first handle; it lasts until the process ends.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready)
        Log::Error("http: libcurl could not be set up; every request will fail");
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (StartsWithNoCase(address, scheme) && address.size() > scheme.size())
            return true;
    }
    return false;
}

// Held through a unique_ptr so that its address stays the same when the list grows; libcurl keeps
// that address for the callback and the error buffer.
struct CurlHttpClient::Request {
    HttpRequestId id = kNoHttpRequest;
    CURL* easy = nullptr;
    size_t maxBytes = 0;
    bool tooLarge = false;
    HttpResult result;
    char curlError[CURL_ERROR_SIZE] = {};
};

struct CurlHttpClient::State {
    CURLM* multi = nullptr;
    HttpRequestId nextId = 1;
    std::vector<std::unique_ptr<Request>> requests;

    Request* Find(HttpRequestId id) const {
        for (const auto& r : requests) {
            if (r->id == id)
                return r.get();
        }
        return nullptr;
    }
    // Takes the transfer out of the multi handle before freeing it, the order libcurl requires.
    // The null handle marks the request as detached, so a second call does nothing, and the result
    // stays readable.
    void Detach(Request& r) {
        if (!r.easy)
            return;
        curl_multi_remove_handle(multi, r.easy);
        curl_easy_cleanup(r.easy);
        r.easy = nullptr;
    }
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<CurlHttpClient::Request*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so the body never grows past the limit. With a limit of 16384 and
    // 16000 bytes held, a 500-byte piece ends the transfer, while a 384-byte piece still fits.
    if (request->result.body.size() + bytes > request->maxBytes) {
        request->tooLarge = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    request->result.body.append(data, bytes);
    return bytes;
}

}  // namespace

CurlHttpClient::CurlHttpClient() : state_(std::make_unique<State>()) {
    InitCurlOnce();
    state_->multi = curl_multi_init();
    if (!state_->multi)
        Log::Error("http: no libcurl multi handle; every request will fail");
}

// Transfers are detached first, because the multi handle should be cleaned up only after its easy
// handles are gone.
CurlHttpClient::~CurlHttpClient() {
    for (auto& r : state_->requests)
        state_->Detach(*r);
    if (state_->multi)
        curl_multi_cleanup(state_->multi);
}

HttpRequestId CurlHttpClient::Get(std::string_view address, const HttpGetOptions& options) {
    if (!IsWebAddress(address)) {
        Log::Warning("http: '{}' is not an http:// or https:// address; no request made",
                     address.substr(0, 80));
        return kNoHttpRequest;
    }
    if (!state_->multi)
        return kNoHttpRequest;
    auto request = std::make_unique<Request>();
    request->id = state_->nextId++;
    // When the counter wraps around to 0 it skips to 1, since 0 means "no request".
    if (state_->nextId == kNoHttpRequest)
        state_->nextId = 1;
    request->maxBytes = options.maxBytes;
    request->easy = curl_easy_init();
    if (!request->easy) {
        Log::Error("http: no libcurl handle for '{}'", address.substr(0, 80));
        return kNoHttpRequest;
    }
    const std::string url(address);
    CURL* easy = request->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for time-outs, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // At least 1 ms, because libcurl reads 0 as no time-out at all.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(std::max(1, options.timeoutMilliseconds)));
    if (options.headOnly)
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError);
    // Lets Update get from a finished libcurl handle back to its Request.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    // The request is not in the list yet, so Detach will never see this handle and it is freed
    // here by hand.
    if (curl_multi_add_handle(state_->multi, easy) != CURLM_OK) {
        Log::Error("http: libcurl refused the request for '{}'", address.substr(0, 80));
        curl_easy_cleanup(easy);
        return kNoHttpRequest;
    }
    const HttpRequestId id = request->id;
    state_->requests.push_back(std::move(request));
    return id;
}

// The pointer stays good until the id is released or the client is destroyed.
const HttpResult* CurlHttpClient::Result(HttpRequestId id) const {
    const Request* r = state_->Find(id);
    return r ? &r->result : nullptr;
}

void CurlHttpClient::Release(HttpRequestId id) {
    auto& list = state_->requests;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->id == id) {
            // Must come before the erase, which frees the memory libcurl still points to.
            state_->Detach(**it);
            list.erase(it);
            return;
        }
    }
}

size_t CurlHttpClient::RunningCount() const {
    return size_t(std::count_if(state_->requests.begin(), state_->requests.end(),
                                [](const auto& r) { return r->result.status == HttpStatus::Running; }));
}

// Moves transfers on as far as they can go without waiting, then settles the finished ones. A
// request leaves Running here or in AppQuit.
void CurlHttpClient::Update() {
    if (!state_->multi || state_->requests.empty())
        return;
    int running = 0;
    curl_multi_perform(state_->multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(state_->multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Request* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        if (!request)
            continue;
        HttpResult& result = request->result;
        curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &result.code);
        const CURLcode code = message->data.result;
        // Tested first: the stopped transfer also carries a libcurl write error, whose text would
        // hide the real reason.
        if (request->tooLarge) {
            result.status = HttpStatus::Failed;
            result.error = fmt::format("the answer is larger than {} bytes", request->maxBytes);
        } else if (code != CURLE_OK) {
            result.status = HttpStatus::Failed;
            // libcurl may leave the error buffer empty, so the general text for the code stands
            // in.
            result.error = request->curlError[0] ? request->curlError : curl_easy_strerror(code);
        } else if (result.code < 200 || result.code > 299) {
            result.status = HttpStatus::Failed;
            result.error = fmt::format("HTTP status {}", result.code);
        } else {
            result.status = HttpStatus::Succeeded;
        }
        // A failed request keeps no partial answer or error page.
        if (result.status == HttpStatus::Failed)
            result.body.clear();
        // Comes last, because removing the handle makes `message` invalid.
        state_->Detach(*request);
    }
}

void CurlHttpClient::WaitForNetwork(int milliseconds) {
    if (state_->multi && RunningCount() > 0)
        curl_multi_poll(state_->multi, nullptr, 0, milliseconds, nullptr);
}

// Requests that already ended keep their result; only running ones turn into failures. All stay in
// the list until released.
void CurlHttpClient::AppQuit() {
    for (auto& r : state_->requests) {
        if (r->result.status == HttpStatus::Running) {
            r->result.status = HttpStatus::Failed;
            r->result.error = "the game is quitting";
        }
        state_->Detach(*r);
    }
}

}  // namespace ty
