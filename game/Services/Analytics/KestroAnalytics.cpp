/*
 * Turns what happens in the game into analytics events. Frames add to a timer, and a full step
 * stores and reports the play time and, every so often, raises OnPeriodicSave. The static reports
 * check their numbers, build the event text in stack buffers and pass it to the service, which is
 * looked up anew for each report, so a missing one only loses that event.
 */
#include "game/Services/Analytics/KestroAnalytics.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"

namespace KestroGames::Analytics {

namespace {

constexpr const char* kRevenueCurrency = "USD";
constexpr const char* kRevenueItemType = "AdRevenue";
constexpr const char* kDefaultCartType = "local ad network";

ty::Analytics* Service() {
    ty::Analytics* service = ty::FindService<ty::Analytics>();
    if (!service)
        ty::Log::Debug("KestroAnalytics: no analytics service installed; the event is not reported");
    return service;
}

// "<name>:<value>" built on the stack, so a report allocates nothing.
class DesignId {
  public:
    // False (and a warning) when the name leaves no room for the value.
    bool Begin(std::string_view name) {
        // The longest name that fits has 223 characters: 223 + 1 for the colon + 32 for the value
        // = 256.
        if (name.size() + 1 + kValueRoom > text_.size()) {
            ty::Log::Warning("KestroAnalytics: event name '{}...' is {} characters long; not reported",
                             name.substr(0, 32), name.size());
            return false;
        }
        std::memcpy(text_.data(), name.data(), name.size());
        length_ = name.size();
        text_[length_++] = ':';
        return true;
    }
    template <typename Number>
    void Value(Number value) {
        // Needs a Begin that returned true: it keeps 32 characters free, more than any float or
        // int text takes, so the error code is not looked at.
        auto [end, ec] = std::to_chars(text_.data() + length_, text_.data() + text_.size(), value);
        length_ = size_t(end - text_.data());
    }
    // Points into this object's buffer, so it must not outlive the DesignId.
    std::string_view View() const { return {text_.data(), length_}; }

  private:
    static constexpr size_t kValueRoom = 32;  // the longest float or int text
    std::array<char, 256> text_{};
    size_t length_ = 0;
};

void SendDesign(std::string_view id) {
    if (ty::Analytics* service = Service())
        service->RecordDesignEvent(id);
}

// A level's text, on the stack.
struct LevelText {
    explicit LevelText(int level) {
        auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), level);
        length = size_t(end - digits.data());
    }
    std::string_view View() const { return {digits.data(), length}; }
    std::array<char, 16> digits{};
    size_t length = 0;
};

}  // namespace

void KestroAnalytics::OnWake() {
    if (Instance && Instance.Get() != this) {
        ty::Destroy(GetObject());
        return;
    }
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
}

void KestroAnalytics::OnFirstFrame() {
    if (ty::Analytics* service = Service()) {
        service->Start();
        service->SetSending(true);
    }
    PlaytimeStep(false);
}

void KestroAnalytics::OnFrame() {
    timer += ty::Time::Delta();
    if (timer <= float(steps))
        return;
    // The excess over the step is dropped, not carried: a timer at 40.02 restarts from 0, and one
    // frame makes at most one step, however long it was.
    timer = 0.0f;
    PlaytimeStep(true);
    // Only steps made here count, not the one from OnFirstFrame, so the first save comes after 11
    // full waits, a little over 11 x 40 = 440 s.
    if (++saveCounter >= kStepsPerSave) {
        saveCounter = 0;
        OnPeriodicSave.Raise();
    }
}

void KestroAnalytics::PlaytimeStep(bool deferred) {
    // The stored value is in seconds, whatever its name says. From an empty store OnFirstFrame
    // writes and reports 40, and the first step in OnFrame 80.
    const float sum = GetFloatPref(MinutesPlaytime, 0.0f) + float(steps);
    ty::SettingsStore& store = ty::Settings();
    if (deferred)
        store.SetFloatDeferred(MinutesPlaytime, sum);
    else
        store.SetFloat(MinutesPlaytime, sum);
    CustomEvent(PlaytimeEvent, sum);
}

void KestroAnalytics::CustomEvent(std::string_view eventName, float level) {
    // Without this check to_chars would put words such as "nan" or "inf" into the event id.
    if (!std::isfinite(level)) {
        ty::Log::Warning(
            "KestroAnalytics: event '{}' with the value {} not reported; the value must be finite", eventName,
            level);
        return;
    }
    DesignId id;
    if (!id.Begin(eventName))
        return;
    id.Value(level);
    SendDesign(id.View());
}

void KestroAnalytics::CustomEvent(std::string_view eventName) {
    DesignId id;
    if (!id.Begin(eventName))
        return;
    id.Value(0);
    SendDesign(id.View());
}

void KestroAnalytics::UpgradeEvent(std::string_view upgradeName, float level) {
    // NaN and infinity come through trunc unchanged, so testing the result is enough. The lower
    // bound, -2^31, is exact as a float.
    const float whole = std::trunc(level);
    // Only values an int holds truncate to one; the float just below 2^31 is the largest.
    if (!std::isfinite(whole) || whole < float(std::numeric_limits<int>::min()) || whole >= 2147483648.0f) {
        ty::Log::Warning("KestroAnalytics: upgrade '{}' at level {} not reported; the level must fit an int",
                         upgradeName, level);
        return;
    }
    DesignId id;
    if (!id.Begin(upgradeName))
        return;
    id.Value(int(whole));
    SendDesign(id.View());
}

void KestroAnalytics::LevelStart(std::string_view progressionName, int level) {
    // The LevelText temporary lives to the end of the full call, so the view passed here holds for
    // that long and no longer.
    if (ty::Analytics* service = Service())
        service->RecordProgressEvent(ty::ProgressStatus::Start, progressionName, LevelText(level).View(),
                                     std::nullopt);
}

void KestroAnalytics::LevelComplete(std::string_view progressionName, int level, int score) {
    if (ty::Time::Now() < kLevelCompleteGuardSeconds)
        return;
    if (ty::Analytics* service = Service())
        service->RecordProgressEvent(ty::ProgressStatus::Complete, progressionName, LevelText(level).View(),
                                     score);
}

void KestroAnalytics::RevenueTracking(double revenue) {
    // 1.239 dollars become 123.9 and then 123 cents. The int limits are exact as doubles, so both
    // bounds can be included.
    const double cents = std::trunc(revenue * 100.0);
    if (!std::isfinite(cents) || cents < double(std::numeric_limits<int>::min()) ||
        cents > double(std::numeric_limits<int>::max())) {
        ty::Log::Warning("KestroAnalytics: revenue {} not reported; it must be a finite number of dollars",
                         revenue);
        return;
    }
    const std::string_view cartType =
        Instance ? std::string_view(Instance->revenueCartType) : kDefaultCartType;
    if (ty::Analytics* service = Service())
        service->RecordBusinessEvent(kRevenueCurrency, int(cents), kRevenueItemType, "", cartType);
}

float KestroAnalytics::GetFloatPref(std::string_view key, float value) {
    ty::SettingsStore& store = ty::Settings();
    // The read leaves the key behind, so Has(key) is true afterwards and a different default in a
    // later call has no effect.
    if (!store.Has(key))
        store.SetFloat(key, value);
    return store.GetFloat(key, value);
}

int KestroAnalytics::GetIntPref(std::string_view key, int value) {
    ty::SettingsStore& store = ty::Settings();
    if (!store.Has(key))
        store.SetInt(key, value);
    return store.GetInt(key, value);
}

}  // namespace KestroGames::Analytics
