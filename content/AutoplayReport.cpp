/*
 * Turns the recorder's figures and the soak verdict into their output forms: input for the soak
 * rules, course marks for the plot, a JSON object inside the report and a closing line of text.
 * The recorder is only read here, so its Finish has to come first for the last visit and save
 * check to be included. The recorder's times are turned into minutes since its start by
 * subtracting StartedAt.
 */
#include "content/AutoplayReport.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string_view>

#include "game/Autoplay/AutoplayBot.h"

namespace content {

SoakFigures SoakFiguresOf(const AutoplayRecorder& recorder, double gameMinutes) {
    SoakFigures f;
    f.gameMinutes = gameMinutes;
    f.nonFiniteValues = recorder.NonFiniteValues();
    f.longestCycleSeconds = recorder.LongestCycleSeconds();
    f.savesWritten = recorder.Saves().written;
    f.savesReadable = recorder.Saves().readable;
    f.savesFailed = recorder.Saves().failed;
    f.memorySamples = recorder.MemorySamples();
    return f;
}

std::vector<CourseChange> CourseChangesOf(const AutoplayRecorder& recorder) {
    std::vector<CourseChange> changes;
    // A course opened 90 s after the start becomes a change at minute 1.5. Visits are in the order
    // they were opened, and so are the changes.
    for (const CourseVisit& v : recorder.Visits())
        changes.push_back({(v.openedAt - recorder.StartedAt()) / AutoplayRecorder::kMinute, v.level});
    return changes;
}

namespace {

nlohmann::ordered_json CourseJson(const AutoplayRecorder& recorder, const CourseVisit& v, double endedAt) {
    const double start = recorder.StartedAt();
    // A visit that is still open has a negative leftAt and is measured up to the end of the run
    // instead.
    const double left = v.leftAt >= 0.0 ? v.leftAt : endedAt;
    const double minutesOnCourse = (left - v.openedAt) / AutoplayRecorder::kMinute;
    nlohmann::ordered_json c;
    c["level"] = v.level;
    c["scene"] = v.scene;
    c["openedAtMinutes"] = (v.openedAt - start) / AutoplayRecorder::kMinute;
    c["minutesOnCourse"] = minutesOnCourse;
    // Only a course the next one followed was finished.
    c["minutesToFinish"] = v.secondsToFinish >= 0.0 ? nlohmann::ordered_json(v.secondsToFinish / 60.0)
                                                    : nlohmann::ordered_json(nullptr);
    nlohmann::ordered_json bought = nlohmann::ordered_json::object();
    const std::vector<std::string>& kinds = recorder.HazardKinds();
    // The index k means the same kind in kinds and in bought. The recorder stops adding kinds at
    // the array's size, so k stays within it. Kinds not bought on this course are left out.
    for (size_t k = 0; k < kinds.size(); ++k)
        if (v.bought[k] > 0)
            bought[kinds[k]] = v.bought[k];
    c["hazardsBought"] = bought;
    nlohmann::ordered_json machines = nlohmann::ordered_json::array();
    for (int g = 0; g < v.machineGroups; ++g)
        machines.push_back(v.machineLevels[size_t(g)]);
    c["machineLevels"] = machines;
    // This is the average over the whole stay, unlike the samples' income of the last minute: 1200
    // earned in 8 minutes gives 150. A stay of no length gives 0 and avoids a division by zero.
    c["incomePerMinute"] = minutesOnCourse > 0.0 ? v.income / minutesOnCourse : 0.0;
    c["runs"] = v.runs;
    // Divided as doubles to keep the fraction: 7 coins in 2 runs give 3.5.
    c["coinsPerRun"] = v.runs > 0 ? double(v.coinsInRuns) / double(v.runs) : 0.0;
    return c;
}

}  // namespace

std::string AddAutoplayToReport(const std::string& report, const AutoplayRecorder& recorder,
                                const SoakVerdict& verdict, uint64_t seed, double gameMinutes) {
    // With exceptions switched off, text that does not parse yields a discarded value, which is no
    // object and so ends in the empty result below.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(report, nullptr, false);
    if (!j.is_object())
        return {};
    // The ordered JSON type keeps keys as they are inserted, so the order of these assignments is
    // the order in the written report.
    nlohmann::ordered_json a;
    a["seed"] = seed;
    a["gameMinutes"] = gameMinutes;
    a["sampleSeconds"] = recorder.SampleSeconds();
    a["samples"] = recorder.Samples().size();
    nlohmann::ordered_json plans = nlohmann::ordered_json::object();
    // Without a bot, "plans" stays an empty object rather than going missing.
    if (const auto* bot = KestroGames::Autoplay::AutoplayBot::Instance)
        for (const auto& plan : bot->Plans())
            plans[plan->Name()] = plan->actions;
    a["plans"] = plans;
    // The end is worked out from gameMinutes, so a visit left open is measured against the same
    // length that the report states.
    const double endedAt = recorder.StartedAt() + gameMinutes * AutoplayRecorder::kMinute;
    nlohmann::ordered_json courses = nlohmann::ordered_json::array();
    for (const CourseVisit& v : recorder.Visits())
        courses.push_back(CourseJson(recorder, v, endedAt));
    a["courses"] = courses;

    nlohmann::ordered_json soak;
    soak["nonFiniteValues"] = recorder.NonFiniteValues();
    soak["walletNonFiniteFrames"] = recorder.WalletNonFiniteFrames();
    soak["longestCycleSeconds"] = recorder.LongestCycleSeconds();
    soak["longestCycleEndedAtMinutes"] =
        (recorder.LongestCycleEndedAt() - recorder.StartedAt()) / AutoplayRecorder::kMinute;
    soak["savesWritten"] = recorder.Saves().written;
    soak["savesReadable"] = recorder.Saves().readable;
    soak["savesFailed"] = recorder.Saves().failed;
    nlohmann::ordered_json rules = nlohmann::ordered_json::object();
    // Covers only the rules listed here. Memory's result is kept out so that it cannot change this
    // object between two runs of one seed; the "held" of the whole "autoplay" object takes it in.
    bool held = true;
    for (const SoakRule& r : verdict.rules) {
        // The memory rule is reported with the memory figures: it differs between runs.
        if (std::string_view(r.name) == "memory")
            continue;
        rules[r.name] = {{"held", r.held}, {"figure", r.detail}};
        held = held && r.held;
    }
    soak["rules"] = rules;
    soak["held"] = held;
    a["soak"] = soak;

    // What differs between two runs of the same seed.
    nlohmann::ordered_json memory;
    memory["judged"] = verdict.memory.judged;
    memory["rssAfterFirstHourBytes"] = verdict.memory.afterWarmUp;
    memory["rssLastBytes"] = verdict.memory.last;
    memory["rssHighestAfterFirstHourBytes"] = verdict.memory.highest;
    memory["driftPercent"] = verdict.memory.percent;
    // Not judged on a short run, so it holds there.
    bool memoryHeld = true;
    // When the verdict has no rule named "memory", the starting value true stands.
    for (const SoakRule& r : verdict.rules)
        if (std::string_view(r.name) == "memory")
            memoryHeld = r.held;
    memory["held"] = memoryHeld;
    memory["rssSampleSeconds"] = AutoplayRecorder::kMinute;
    memory["rssSamples"] = recorder.MemorySamples();
    a["memory"] = memory;
    // Every rule, memory's too.
    a["held"] = verdict.Held();
    // Replaces an "autoplay" entry the report may already have; its other keys stay as they were.
    j["autoplay"] = a;
    return j.dump(2) + "\n";
}

std::string AutoplayClosingLine(const AutoplayRecorder& recorder, const SoakVerdict& verdict,
                                double gameMinutes, double wallSeconds) {
    const std::vector<EconomySample>& samples = recorder.Samples();
    // A run that ended before its first sample shows wallet 0 and level 0. Otherwise both come
    // from the last sample, so they can be up to one sampling step old.
    const double wallet = samples.empty() ? 0.0 : samples.back().wallet;
    const int level = samples.empty() ? 0 : samples.back().courseLevel;
    char line[512];
    // The buffer cuts the text at 511 characters. The verdict is appended afterwards as a string,
    // so its length is not limited by it.
    std::snprintf(
        line, sizeof line,
        "autoplay: %.1f game minutes in %.1f s (%.0f x real time), %zu course visits, last level %d, "
        "wallet %.0f; soak: non-finite %llu, longest cycle %.1f s, saves %d written / %d readable / "
        "%d failed, resident memory %.1f MB after the warm-up, %.1f MB last (drift %.2f %%%s); ",
        gameMinutes, wallSeconds, wallSeconds > 0.0 ? gameMinutes * 60.0 / wallSeconds : 0.0,
        recorder.Visits().size(), level, wallet, static_cast<unsigned long long>(recorder.NonFiniteValues()),
        recorder.LongestCycleSeconds(), recorder.Saves().written, recorder.Saves().readable,
        recorder.Saves().failed, double(verdict.memory.afterWarmUp) / 1e6, double(verdict.memory.last) / 1e6,
        verdict.memory.percent, verdict.memory.judged ? "" : ", not judged: shorter than two hours");
    return line + verdict.ToText();
}

}  // namespace content
