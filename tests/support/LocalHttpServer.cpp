/*
 * Answers HTTP requests one at a time on a single thread, looking each path up in a fixed table of
 * routes. The constructor opens the listening socket and a wake pipe before it starts the thread;
 * Serve then waits on both and passes each connection to Handle. The destructor ends the loop
 * through the pipe. The lists of paths and methods are shared with the test's thread and guarded
 * by the mutex.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace ty::testing {

namespace {
constexpr size_t kMaxRequestBytes = 8192;
constexpr int kReadWaitMilliseconds = 2000;

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// Send may take only part of the text, so this loops until all has gone or the peer fails.
// MSG_NOSIGNAL matters because writing to a closed connection would otherwise raise SIGPIPE and
// end the test process.
void WriteAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += size_t(n);
    }
}
}  // namespace

LocalHttpServer::LocalHttpServer(std::map<std::string, HttpRoute> routes) : routes_(std::move(routes)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // any free port
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0)
        throw std::runtime_error("the test HTTP server could not listen on 127.0.0.1");
    // Binding to port 0 let the system choose, so the real port has to be read back.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("the test HTTP server has no wake pipe");
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    // Started last, because Serve uses both descriptors at once.
    thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    const char stop = 's';
    (void)!::write(wakeWrite_, &stop, 1);
    // The join comes before any closing, since the thread still uses the descriptors and silent_
    // until it returns. A request being handled is finished first, its delay included.
    thread_.join();
    for (int fd : silent_)
        ::close(fd);
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

std::string LocalHttpServer::Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LocalHttpServer::RequestedPaths() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

std::vector<std::string> LocalHttpServer::RequestedMethods() const {
    std::lock_guard lock(mutex_);
    return methods_;
}

void LocalHttpServer::Serve() {
    while (true) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        // Checked before the listener, so a stop wins over a connection that is waiting.
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection >= 0)
                Handle(connection);
        }
    }
}

void LocalHttpServer::Handle(int connection) {
    std::string request;
    char buffer[1024];
    // The headers may arrive in several pieces. Reading ends at the blank line, at the size limit,
    // after two seconds without data or when the peer closes, and whatever came is still parsed.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
        pollfd fd{connection, POLLIN, 0};
        if (::poll(&fd, 1, kReadWaitMilliseconds) <= 0)
            break;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, size_t(n));
    }
    // "GET /path HTTP/1.1"
    const size_t start = request.find(' ');
    // For "GET /a HTTP/1.1" start is 3 and end is 6, so the path is the two characters from 4.
    // Without both spaces the path is empty.
    const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    const std::string path =
        end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
    {
        // One lock covers both additions, so the lists keep matching positions. It is released
        // before any delay, so readers need not wait for it.
        std::lock_guard lock(mutex_);
        requested_.push_back(path);
        methods_.push_back(start == std::string::npos ? std::string() : request.substr(0, start));
    }
    auto found = routes_.find(path);
    HttpRoute route;
    if (found == routes_.end()) {
        route.status = 404;
        route.body = "no such page";
    } else {
        route = found->second;
    }
    switch (route.kind) {
        case HttpRoute::Kind::Silent:
            silent_.push_back(connection);  // held open until the server stops
            return;
        case HttpRoute::Kind::Close:
            ::close(connection);
            return;
        case HttpRoute::Kind::Answer:
            break;
    }
    // The delay holds up the only serving thread, so later connections wait too.
    if (route.delayMilliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(route.delayMilliseconds));
    WriteAll(connection,
             "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) +
                 "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(route.body.size()) +
                 "\r\nConnection: close\r\n\r\n" + route.body);
    ::close(connection);
}

}  // namespace ty::testing
