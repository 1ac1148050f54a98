/*
 * Gives event kinds and progress statuses the lowercase words that go into the analytics lines,
 * and checks design identifiers against the part limits.
 */
#include "engine/services/Analytics.h"

namespace ty {

std::string_view AnalyticsKindName(AnalyticsKind kind) {
    switch (kind) {
        case AnalyticsKind::Design:
            return "design";
        case AnalyticsKind::Progress:
            return "progress";
        case AnalyticsKind::Business:
            return "business";
    }
    return "unknown";
}

std::string_view ProgressStatusName(ProgressStatus status) {
    return status == ProgressStatus::Start ? "start" : "complete";
}

const char* DesignIdProblem(std::string_view id) {
    if (id.empty())
        return "it is empty";
    // Parts are colons plus one, and empty ones count: "a::b" has three.
    int parts = 1;
    size_t partLength = 0;
    for (char c : id) {
        if (c == ':') {
            ++parts;
            partLength = 0;
            continue;
        }
        if (++partLength > kDesignIdMaxPartLength)
            return "a part is longer than 32 characters";
    }
    // Checked after the loop, so an overlong part is reported first.
    if (parts > kDesignIdMaxParts)
        return "it has more than 5 ':'-separated parts";
    return nullptr;
}

}  // namespace ty
