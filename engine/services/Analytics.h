// Analytics: the outside analytics service — fire-and-forget reports of what the player does.
//
// The game starts the service once, switches sending on, then reports three kinds of event: a design event
// (one identifier of at most five ':'-separated parts, each at most 32 characters), a progress event (a
// level started or completed, with a score when completed) and a business event (money earned: currency,
// amount in cents, item type and id, cart type). Nothing is read back; a refused event is logged and
// dropped, never reported to the caller. The local implementation is LocalAnalytics. Depends on Service.
#pragma once

#include <optional>
#include <string_view>

#include "engine/services/Service.h"

namespace ty {

enum class AnalyticsKind : unsigned char { Design, Progress, Business };
enum class ProgressStatus : unsigned char { Start, Complete };

std::string_view AnalyticsKindName(AnalyticsKind kind);
std::string_view ProgressStatusName(ProgressStatus status);

// What the service refuses in a design identifier (null when it takes it).
const char* DesignIdProblem(std::string_view id);
inline constexpr int kDesignIdMaxParts = 5;
inline constexpr size_t kDesignIdMaxPartLength = 32;

class Analytics : public Service {
  public:
    // Events before Start are refused.
    virtual void Start() = 0;
    virtual bool IsStarted() const = 0;
    // While sending is off events are counted and dropped.
    virtual void SetSending(bool sending) = 0;
    virtual bool IsSending() const = 0;

    virtual void RecordDesignEvent(std::string_view id) = 0;
    virtual void RecordProgressEvent(ProgressStatus status, std::string_view name, std::string_view level,
                                     std::optional<int> score) = 0;
    virtual void RecordBusinessEvent(std::string_view currency, int amountCents, std::string_view itemType,
                                     std::string_view itemId, std::string_view cartType) = 0;
};

}  // namespace ty
