// EchoedAddress: reads the address an echo service sent back. The text comes from outside and becomes part
// of the country look-up's web address, so it is taken only when it is an IPv4 or IPv6 address and nothing
// else, and it is used in its canonical form (so "1.2.3.4/../x", "evil.com/" or an address with a query
// never reach a URL).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The canonical text of the address in `body` (surrounding white space is allowed), or nullopt.
std::optional<std::string> ParseEchoedAddress(std::string_view body);
