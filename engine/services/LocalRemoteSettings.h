// LocalRemoteSettings: remote settings fetched over HTTP from a configured address, or read from a file
// of the data folder when no address is set.
//
// With an address (an http:// or https:// one; anything else is refused when the service is made, with a
// log line, and the file is read instead) a fetch is one GET through the engine's HttpClient: it never
// blocks a frame, follows no redirect, gives up after `timeoutMilliseconds` and refuses an answer over
// `maxBytes`. Without one, the fetch reads "<data folder>/remote-config.json" (options.file to read
// another) and answers in the next frame; a missing file is an error like a failed request. Either way the
// text must be a JSON object. Depends on HttpClient, Files, Log, Time and RemoteSettings.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/HttpClient.h"
#include "engine/services/NextFrameQueue.h"
#include "engine/services/RemoteSettings.h"

namespace ty {

struct LocalRemoteSettingsOptions {
    std::string address;         // empty: read the file
    std::filesystem::path file;  // the data folder's "remote-config.json" when empty
    int timeoutMilliseconds = 10000;
    size_t maxBytes = 16 * 1024;
};

class LocalRemoteSettings final : public RemoteSettings {
  public:
    explicit LocalRemoteSettings(LocalRemoteSettingsOptions options = {});

    void Fetch(RemoteSettingsDone done) override;
    void Update() override;
    void AppQuit() override;

    const std::string& Address() const { return options_.address; }
    std::filesystem::path File() const;
    size_t RunningFetches() const { return requests_.size() + pending_.Size(); }

  private:
    struct Request {
        HttpRequestId id;
        RemoteSettingsDone done;
    };
    struct Pending {
        RemoteSettingsDone done;
        RemoteSettingsAnswer answer;
    };
    void Later(RemoteSettingsDone done, RemoteSettingsAnswer answer);
    static RemoteSettingsAnswer Parse(const std::string& text, std::string source);

    LocalRemoteSettingsOptions options_;
    std::vector<Request> requests_;
    NextFrameQueue<Pending> pending_;
};

}  // namespace ty
