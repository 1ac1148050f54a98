// The outside services' settings file: shipped values, and numbers or texts that do not fit their fields.
#include "content/ServiceSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Files.h"
#include "support/EngineTest.h"

namespace content {
namespace {

class ServiceSettingsTest : public ty::testing::EngineTest {
  protected:
    // Each call overwrites the same file, so nothing carries over from one case to the next. The
    // file name matters, since the tests look for it in the log. The call without a path, used
    // elsewhere here, reads the shipped file instead.
    ServiceSettings LoadText(const std::string& text) {
        const std::filesystem::path file = DataFolder() / "services.json";
        EXPECT_TRUE(ty::Files::WriteTextAtomic(file, text));
        return LoadServiceSettings(file);
    }
    // The fields go in as raw text, so a case can pass any value at all: "milliseconds": 12.5
    // becomes {"haptics": {"rigid impact": {"milliseconds": 12.5}}}. This entry fills
    // haptics.shapes[0].
    static std::string Rumble(const std::string& fields) {
        return R"({"haptics": {"rigid impact": {)" + fields + "}}}";
    }
};

TEST_F(ServiceSettingsTest, TheShippedFileReadsCleanly) {
    const ServiceSettings settings = LoadServiceSettings();
    EXPECT_EQ(settings.leaderboardId, "tumbleyard_best_run");
    EXPECT_EQ(settings.haptics.shapes[0].milliseconds, 40u);
    // Only complaints that name the settings file count here; other log lines do not fail the
    // test.
    EXPECT_FALSE(log_->ContainsAt(ty::LogLevel::Warning, "services.json"));
    EXPECT_FALSE(log_->ContainsAt(ty::LogLevel::Error, "services.json"));
}

TEST_F(ServiceSettingsTest, ValuesThatDoNotFitTheirFieldsKeepTheDefaultAndNameTheField) {
    // Defaults come from freshly built options rather than copied numbers, so a changed default
    // does not break this test.
    const ty::RumbleShape standard = ty::DesktopHapticsOptions{}.shapes[0];
    // A hundred thousand lists inside one another. The outermost holds a single element, which is
    // why the message speaks of a list of 1 values. Reading and reporting it must not run out of
    // stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Each text holds one value that does not fit, and `logged` is a piece of the message it must
    // cause. The whole numbers include -1 and 2^64 - 1, which must be refused rather than wrapped
    // into the unsigned field.
    const struct {
        std::string text;
        const char* logged;
    } cases[] = {
        {Rumble(R"("milliseconds": 1e10)"), "haptics.rigid impact: \"milliseconds\" is 10000000000"},
        {Rumble(R"("milliseconds": 18446744073709551615)"), "\"milliseconds\" is 18446744073709551615"},
        {Rumble(R"("milliseconds": -1)"), "\"milliseconds\" is -1"},
        {Rumble(R"("milliseconds": 12.5)"), "\"milliseconds\" is 12.5; it must be a whole number"},
        {Rumble(R"("lowMotor": 50)"), "\"lowMotor\" is 50; it must be a number from 0 to 1"},
        {Rumble(R"("highMotor": -0.5)"), "\"highMotor\" is -0.5"},
        {Rumble(R"("highMotor": 1e300)"), "\"highMotor\" is 1e+300"},
        {Rumble(R"("lowMotor": )" + deep), "\"lowMotor\" is a list of 1 values"},
        {R"({"leaderboardId": )" + deep + "}", "top level: \"leaderboardId\" is a list of 1 values"},
        {R"({"leaderboardId": ")" + std::string(5000, 'b') + "\"}", "\"leaderboardId\" is \"bbbbbbbb"},
        {R"({"gamesService": {"failSignIn": "yes"}})",
         "gamesService: \"failSignIn\" is \"yes\"; it must be true"},
        {R"({"haptics": {"useControllers": 1}})", "haptics: \"useControllers\" is 1"},
        {R"({"analytics": {"maxFileBytes": 100}})", "analytics: \"maxFileBytes\" is 100"},
        {R"({"analytics": {"queueCapacity": 1e6}})", "analytics: \"queueCapacity\" is 1000000"},
        {R"({"analytics": {"queueCapacity": 7}})", "analytics: \"queueCapacity\" is 7"},
        {R"({"analytics": {"flushSeconds": 0}})", "analytics: \"flushSeconds\" is 0"},
        {R"({"analytics": {"revenueCartType": 5}})", "analytics: \"revenueCartType\" is 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        // Cleared for each case, because the entry count below must cover this load alone.
        log_->Clear();
        const ServiceSettings settings = LoadText(c.text);
        const ty::RumbleShape& shape = settings.haptics.shapes[0];
        // Every case checks all the fields, not just its own, so a bad value that disturbs a
        // neighbour shows up too.
        EXPECT_EQ(shape.milliseconds, standard.milliseconds);
        EXPECT_EQ(shape.lowMotor, standard.lowMotor);
        EXPECT_EQ(shape.highMotor, standard.highMotor);
        // The default is empty although the shipped file sets an id: a missing or refused key does
        // not fall back to the shipped value.
        EXPECT_TRUE(settings.leaderboardId.empty());
        EXPECT_FALSE(settings.games.failSignIn);
        EXPECT_TRUE(settings.haptics.useControllers);
        const ty::LocalAnalyticsOptions analytics;
        EXPECT_EQ(settings.analytics.maxFileBytes, analytics.maxFileBytes);
        EXPECT_EQ(settings.analytics.queueCapacity, analytics.queueCapacity);
        EXPECT_EQ(settings.analytics.flushSeconds, analytics.flushSeconds);
        EXPECT_EQ(settings.revenueCartType, ServiceSettings{}.revenueCartType);
        EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "services.json: "));
        EXPECT_TRUE(log_->Contains(c.logged));
        // One bad field gives exactly one entry. Asserted, since the next line reads entry 0.
        ASSERT_EQ(log_->Entries().size(), 1u);
        // This bound bites for the 5000 letters and the deep list: the message has to shorten such
        // a value instead of quoting it whole.
        EXPECT_LT(log_->Entries()[0].text.size(), 400u);
    }
}

TEST_F(ServiceSettingsTest, FittingValuesAreTakenAtTheEdgesOfTheirRanges) {
    // The ends of the range belong to it: 0 and 1 are both good motor strengths.
    const ServiceSettings settings =
        LoadText(Rumble(R"("lowMotor": 0, "highMotor": 1, "milliseconds": 10000)"));
    EXPECT_EQ(settings.haptics.shapes[0].lowMotor, 0.0f);
    EXPECT_EQ(settings.haptics.shapes[0].highMotor, 1.0f);
    EXPECT_EQ(settings.haptics.shapes[0].milliseconds, 10000u);
    EXPECT_TRUE(log_->Entries().empty());

    // The log is not cleared between the two loads, so the last check covers both.
    const ServiceSettings analytics = LoadText(
        R"({"analytics": {"maxFileBytes": 4096, "queueCapacity": 8192, "flushSeconds": 300, "revenueCartType": "x"}})");
    EXPECT_EQ(analytics.analytics.maxFileBytes, 4096u);
    EXPECT_EQ(analytics.analytics.queueCapacity, 8192u);
    EXPECT_EQ(analytics.analytics.flushSeconds, 300.0);
    // In the file this key sits under "analytics", but it is read into the settings themselves,
    // not into the analytics options.
    EXPECT_EQ(analytics.revenueCartType, "x");
    EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(ServiceSettingsTest, TheConsentStepsAddressesAreWebAddressesOrNothing) {
    // `taken` means the value is kept and nothing is logged. An empty text is taken as well, as an
    // address left unset, while a host without a scheme is refused.
    const struct {
        const char* value;
        bool taken;
    } cases[] = {
        {"http://127.0.0.1:8080/ip", true},
        {"https://geo.tumbleyard.example/", true},
        {"", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"127.0.0.1/ip", false},
    };
    for (const char* key : {"addressEcho", "geolocation", "privacyPage"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(key) + " = " + c.value);
            log_->Clear();
            // The value is pasted between the quotes as it is, so a new case with a quote or
            // backslash in it has to be escaped for JSON by hand.
            const ServiceSettings settings =
                LoadText(std::string(R"({"privacy": {")") + key + R"(": ")" + c.value + R"("}})");
            const PrivacySettings& p = settings.privacy;
            // All three branches are strings of the same kind, so this binds to the field itself
            // and copies nothing.
            const std::string& read = std::string(key) == "addressEcho"   ? p.addressEcho
                                      : std::string(key) == "geolocation" ? p.geolocation
                                                                          : p.privacyPage;
            // A refused address reads as empty, just like one never set; only the warning tells
            // the two apart.
            EXPECT_EQ(read, c.taken ? c.value : "");
            EXPECT_EQ(log_->ContainsAt(ty::LogLevel::Warning, "http:// or https:// address"), !c.taken);
        }
    }
    const ServiceSettings shipped = LoadServiceSettings();
    EXPECT_TRUE(shipped.privacy.addressEcho.empty())
        << "no look-up service is configured in the shipped file";
    EXPECT_FALSE(shipped.privacy.privacyPage.empty());
    EXPECT_TRUE(shipped.consent.formRequired);
}

}  // namespace
}  // namespace content
