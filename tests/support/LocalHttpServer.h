// LocalHttpServer: a small HTTP server of the tests' own on 127.0.0.1, so look-ups are tested without a
// network. Each path answers as its route says: a canned body with a status, after a delay, by closing the
// connection without a word, or by never answering at all. Unknown paths get 404. It runs on a thread of
// its own from construction to destruction and remembers the paths it was asked for.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ty::testing {

struct HttpRoute {
    enum class Kind { Answer, Close, Silent };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    int delayMilliseconds = 0;
};

class LocalHttpServer {
  public:
    explicit LocalHttpServer(std::map<std::string, HttpRoute> routes);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Address(const std::string& path) const;
    // Every request path received so far, in order.
    std::vector<std::string> RequestedPaths() const;
    // The method of every request received so far ("GET", "HEAD"), in the same order.
    std::vector<std::string> RequestedMethods() const;

  private:
    void Serve();
    void Handle(int connection);

    std::map<std::string, HttpRoute> routes_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    std::vector<int> silent_;
    mutable std::mutex mutex_;
    std::vector<std::string> requested_;
    std::vector<std::string> methods_;
    std::thread thread_;
};

}  // namespace ty::testing
