// The advertising settings: the shipped values, and values that do not fit keeping their defaults with a
// line that names the field.
#include "content/CourseAdsSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "content/ServiceSettings.h"
#include "engine/core/Files.h"
#include "support/EngineTest.h"

namespace content {
namespace {

// Checks how the advertising settings are read from the "ads" object of a JSON services file. One
// test reads the shipped file; the others hand a JSON fragment to a helper that writes a services
// file into the test's data folder and loads it through the same function. A refused field must
// fall back to the value of a default-built AdSettings and leave a warning, so those tests look at
// both the returned struct and the fixture's log.
class CourseAdsSettingsTest : public ty::testing::EngineTest {
  protected:
    // The text passed in is the value of "ads" alone; the wrapping braces are added here, so
    // {"network": ...} becomes {"ads": {"network": ...}}. Each call replaces the file left by the
    // call before.
    AdSettings LoadText(const std::string& ads) {
        const std::filesystem::path file = DataFolder() / "services.json";
        EXPECT_TRUE(ty::Files::WriteTextAtomic(file, R"({"ads": )" + ads + "}"));
        return LoadAdSettings(file);
    }
};

TEST_F(CourseAdsSettingsTest, TheShippedFileReadsCleanly) {
    const AdSettings settings = LoadAdSettings(ServiceSettingsFile());
    EXPECT_EQ(settings.interstitialEverySeconds, 60.0f);
    EXPECT_EQ(settings.doubleIncomeSeconds, 120.0f);
    EXPECT_EQ(settings.network.rewarded.lengthSeconds, 15.0f);
    EXPECT_EQ(settings.network.interstitial.fillRate, 1.0f);
    EXPECT_FALSE(settings.connectivityCheck.empty());
    EXPECT_FALSE(log_->ContainsAt(ty::LogLevel::Warning, "services.json"));
}

// Each case spoils one field, yet all the listed fields are compared, so a bad value that
// disturbed a neighbour would show too. The cases mix wrong types with numbers out of range, such
// as a fillRate of 1.5.
TEST_F(CourseAdsSettingsTest, ValuesThatDoNotFitKeepTheirDefaults) {
    const AdSettings standard;
    const struct {
        std::string ads;
        const char* logged;
    } cases[] = {
        {R"({"interstitialEverySeconds": 10})", "interstitialEverySeconds"},
        {R"({"interstitialEverySeconds": "often"})", "interstitialEverySeconds"},
        {R"({"doubleIncomeSeconds": 0})", "doubleIncomeSeconds"},
        {R"({"connectivityCheck": "file:///etc/passwd"})", "connectivityCheck"},
        {R"({"network": {"interstitial": {"fillRate": 1.5}}})", "fillRate"},
        {R"({"network": {"rewardedVideo": {"lengthSeconds": 0}}})", "lengthSeconds"},
        {R"({"network": {"rewardedVideo": {"showFailRate": -0.1}}})", "showFailRate"},
        {R"({"network": {"seed": -1}})", "seed"},
        {R"({"network": {"interstitial": 3}})", "interstitial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ads);
        // Two cases in a row expect the same field name, so without clearing, the warning of the
        // first would satisfy the second.
        log_->Clear();
        const AdSettings settings = LoadText(c.ads);
        EXPECT_EQ(settings.interstitialEverySeconds, standard.interstitialEverySeconds);
        EXPECT_EQ(settings.doubleIncomeSeconds, standard.doubleIncomeSeconds);
        EXPECT_EQ(settings.connectivityCheck, standard.connectivityCheck);
        EXPECT_EQ(settings.network.interstitial.fillRate, standard.network.interstitial.fillRate);
        EXPECT_EQ(settings.network.rewarded.lengthSeconds, standard.network.rewarded.lengthSeconds);
        EXPECT_EQ(settings.network.rewarded.showFailRate, standard.network.rewarded.showFailRate);
        EXPECT_EQ(settings.network.seed, standard.network.seed);
        EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, c.logged));
    }
}

// These are the accepted counterparts of the refused values: 45 seconds passes where 10 did not, a
// showFailRate of exactly 1 is still in range, and an empty connectivityCheck is kept as given
// instead of being replaced by the default.
TEST_F(CourseAdsSettingsTest, FittingValuesAreTaken) {
    const AdSettings settings = LoadText(
        R"({"interstitialEverySeconds": 45, "connectivityCheck": "", "network": {"seed": 9,
            "rewardedVideo": {"loadSeconds": 0.5, "fillRate": 0.25, "showFailRate": 1, "lengthSeconds": 4}}})");
    EXPECT_EQ(settings.interstitialEverySeconds, 45.0f);
    EXPECT_EQ(settings.connectivityCheck, "");
    EXPECT_EQ(settings.network.seed, 9u);
    EXPECT_EQ(settings.network.rewarded.loadSeconds, 0.5f);
    EXPECT_EQ(settings.network.rewarded.fillRate, 0.25f);
    EXPECT_EQ(settings.network.rewarded.showFailRate, 1.0f);
    EXPECT_EQ(settings.network.rewarded.lengthSeconds, 4.0f);
}

}  // namespace
}  // namespace content
