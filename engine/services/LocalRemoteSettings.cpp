/*
 * Fetches a configuration as JSON text, over HTTP when an address is set and from a file
 * otherwise, and hands it to a callback. Fetch either queues a finished answer in pending_ or
 * records a running HTTP request in requests_. Update polls those requests, turns the finished
 * ones into answers and then delivers what is due from pending_, so callbacks run only from
 * Update. Both sources pass through Parse, and failures travel in the answer's error text.
 */
#include "engine/services/LocalRemoteSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace ty {

LocalRemoteSettings::LocalRemoteSettings(LocalRemoteSettingsOptions options) : options_(std::move(options)) {
    if (!options_.address.empty() && !IsWebAddress(options_.address)) {
        Log::Warning(
            "remote settings: '{}' is not an http:// or https:// address; the file '{}' is read "
            "instead",
            JsonFields::Cut(options_.address), File().string());
        // Fetch chooses the source by whether the address is empty, so clearing it here is what
        // switches the service to the file.
        options_.address.clear();
    }
}

std::filesystem::path LocalRemoteSettings::File() const {
    return options_.file.empty() ? Engine::Current().DataFolder() / "remote-config.json" : options_.file;
}

// Add stamps the answer with the current frame: one queued in frame 7 is delivered at the first
// Update of frame 8 or later.
void LocalRemoteSettings::Later(RemoteSettingsDone done, RemoteSettingsAnswer answer) {
    if (done)
        pending_.Add({std::move(done), std::move(answer)});
}

RemoteSettingsAnswer LocalRemoteSettings::Parse(const std::string& text, std::string source) {
    RemoteSettingsAnswer answer;
    answer.source = std::move(source);
    // With exceptions turned off, malformed text comes back as a discarded value. Text such as [1]
    // is valid JSON but an array, so the object check below refuses it too.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        answer.error = "the configuration is not a JSON object: '" + JsonFields::Cut(text) + "'";
        return answer;
    }
    answer.configuration = std::move(parsed);
    return answer;
}

void LocalRemoteSettings::Fetch(RemoteSettingsDone done) {
    if (options_.address.empty()) {
        const std::filesystem::path file = File();
        RemoteSettingsAnswer answer;
        if (const std::optional<std::string> text = Files::ReadText(file, options_.maxBytes)) {
            answer = Parse(*text, file.string());
        } else {
            answer.source = file.string();
            answer.error = Files::Exists(file) ? "the file could not be read" : "the file does not exist";
        }
        Later(std::move(done), std::move(answer));
        return;
    }
    HttpClient* http = FindService<HttpClient>();
    HttpRequestId id = kNoHttpRequest;
    if (http) {
        HttpGetOptions get;
        get.timeoutMilliseconds = options_.timeoutMilliseconds;
        get.maxBytes = options_.maxBytes;
        id = http->Get(options_.address, get);
    }
    if (id == kNoHttpRequest) {
        RemoteSettingsAnswer answer;
        answer.source = options_.address;
        answer.error = http ? "the request could not be made" : "there is no HTTP service";
        Later(std::move(done), std::move(answer));
        return;
    }
    requests_.push_back({id, std::move(done)});
}

void LocalRemoteSettings::Update() {
    if (!requests_.empty()) {
        HttpClient* http = FindService<HttpClient>();
        // The index moves on only past a running request; erasing a finished one slides the next
        // into its place. Callbacks wait until after the loop, so one that calls Fetch cannot
        // change requests_ during it.
        for (size_t i = 0; i < requests_.size();) {
            const HttpResult* result = http ? http->Result(requests_[i].id) : nullptr;
            if (result && result->status == HttpStatus::Running) {
                ++i;
                continue;
            }
            RemoteSettingsAnswer answer;
            if (!result) {
                answer.source = options_.address;
                answer.error = "the HTTP service lost the request";
            } else if (result->status == HttpStatus::Failed) {
                answer.source = options_.address;
                answer.error = result->error.empty() ? "the request failed" : result->error;
            } else {
                answer = Parse(result->body, options_.address);
            }
            // The answer is filled from result before this point, as result belongs to the request
            // being released.
            if (http)
                http->Release(requests_[i].id);
            // Delivered straight away: the answer already took at least one frame to come.
            if (requests_[i].done)
                pending_.Add({std::move(requests_[i].done), std::move(answer)}, 0);
            requests_.erase(requests_.begin() + std::ptrdiff_t(i));
        }
    }
    pending_.DeliverDue([](Pending& p) { p.done(p.answer); });
}

// Requests still running are dropped without calling their callbacks.
void LocalRemoteSettings::AppQuit() {
    if (HttpClient* http = FindService<HttpClient>()) {
        for (const Request& r : requests_)
            http->Release(r.id);
    }
    requests_.clear();
}

}  // namespace ty
