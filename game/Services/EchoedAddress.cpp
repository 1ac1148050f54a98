#include "game/Services/EchoedAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {
// Longer than any IPv6 text (45 characters with an embedded IPv4 part).
constexpr size_t kMaxAddressLength = INET6_ADDRSTRLEN;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

std::optional<std::string> ParseEchoedAddress(std::string_view body) {
    while (!body.empty() && IsSpace(body.front()))
        body.remove_prefix(1);
    while (!body.empty() && IsSpace(body.back()))
        body.remove_suffix(1);
    // A NUL inside would end the text early for inet_pton, letting "1.2.3.4\0/x" through.
    if (body.empty() || body.size() >= kMaxAddressLength || body.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::string text(body);
    char canonical[INET6_ADDRSTRLEN] = {};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1 && inet_ntop(AF_INET, &v4, canonical, sizeof canonical))
        return std::string(canonical);
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1 && inet_ntop(AF_INET6, &v6, canonical, sizeof canonical))
        return std::string(canonical);
    return std::nullopt;
}
