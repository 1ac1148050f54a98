/*
 * Wires the advertising objects together and puts the course's advertising pieces on its canvas.
 * EnsureAds installs a simulated network in the engine's service hub if no network is there, then
 * builds the managers once, with AdsManager::Instance as the guard. BuildCourseAds runs that first
 * and then adds the double-income offer and the offline banner. The builders create their holder
 * objects inactive, add components and fill their fields, so that no component starts with half
 * its links missing.
 */
#include "content/CourseAds.h"

#include "content/CourseAdsPanel.h"
#include "content/ServiceSettings.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Service.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Economy/DoubleIncomeManager.h"
#include "game/Services/Ads/AdsBreakHint.h"
#include "game/Services/Ads/AdsManager.h"
#include "game/Services/Ads/AdsTester.h"
#include "game/Services/Ads/InterstitialManager.h"
#include "game/Services/Ads/OfflineBanner.h"
#include "game/Services/Ads/RewardedManager.h"
#include "game/Services/KestroGames.h"

namespace content {

namespace {

using ty::Vec2;
using ty::Vec4;

// Screen places, in reference canvas units (1080 x 1920). The offer takes x 840-1060, y 1540-1730 (from
// the top right corner); its button the upper 120 units, its count-down the lowest 60.
constexpr Vec2 kOfferPlace{-130.0f, -285.0f};
// Centre x is 1080 - 130 = 950, and half of 220 either side gives 840 to 1060. Centre y is 1920 -
// 285 = 1635, and 95 either side gives 1540 to 1730.
constexpr Vec2 kOfferPlaceSize{220.0f, 190.0f};
constexpr Vec2 kOfferButton{0.0f, -60.0f};
// Hung from the top edge of the place: a centre 60 down and a height of 120 make the button start
// exactly at that edge.
constexpr Vec2 kOfferButtonSize{220.0f, 120.0f};
constexpr Vec2 kOfferTimer{0.0f, 30.0f};
// Stands on the bottom edge of the place. Of the 190 units, 120 go to the button and 60 to the
// timer, which leaves a gap of 10.
constexpr Vec2 kOfferTimerSize{220.0f, 60.0f};
// The banner: x 260-820, y 1600-1660, from the top centre.
constexpr Vec2 kBanner{0.0f, -290.0f};
// Centre y is 1920 - 290 = 1630, so 30 either side gives 1600 to 1660; x is 540 plus or minus 280.
constexpr Vec2 kBannerSize{560.0f, 60.0f};

// Adds the hub if the engine has none. A network that is already registered stays as it is, so the
// settings of a later call do not reach it.
void InstallAdNetwork(const AdSettings& settings) {
    ty::ServiceHub* hub = ty::Engine::Current().GetSystem<ty::ServiceHub>();
    if (!hub)
        hub = &ty::Engine::Current().AddSystem<ty::ServiceHub>();
    if (hub->Find<ty::AdNetwork>())
        return;
    // A copy, since the settings are const. The ad panel is filled in only when the settings bring
    // no panel function of their own.
    ty::SimulatedAdNetworkOptions options = settings.network;
    if (!options.showPanel)
        options.showPanel = ShowAdPanel;
    // Registered under the AdNetwork interface, the type the search above asks for, so the next
    // call finds it and returns early.
    hub->Emplace<ty::AdNetwork, ty::SimulatedAdNetwork>(std::move(options));
}

// Returns with the root still inactive, so the count-down stays hidden until something switches it
// on.
AdsBreakHint& BuildBreakHint() {
    ty::Canvas& canvas = ty::Canvas::CreateScreen("Ad break hint", kAdPanelSortOrder);
    ty::SceneObject& root = canvas.GetObject();
    root.SetActive(false);
    ty::Transform& on = root.GetTransform();
    ty::SceneObject& card = ui::Box(on, "Card", Vec2(0.5f), Vec2(0.0f), Vec2(760, 520));
    card.Add<ty::Image>().color = Vec4(0.08f, 0.10f, 0.14f, 0.92f);
    ui::Label(card.GetTransform(), "Caption", "An ad starts in", Vec2(0.5f), Vec2(0, 170), Vec2(700, 90),
              56.0f);
    // The dim square shows the part of the wait still to come.
    ui::Box(card.GetTransform(), "Fill track", Vec2(0.5f), Vec2(0, -50), Vec2(240, 240))
        .Add<ty::Image>()
        .color = Vec4(1.0f, 1.0f, 1.0f, 0.12f);
    // Has the same place and size as the track, so the radial fill covers the dim square as it
    // grows from 0.
    ty::SceneObject& ring = ui::Box(card.GetTransform(), "Fill", Vec2(0.5f), Vec2(0, -50), Vec2(240, 240));
    ty::Image& fill = ring.Add<ty::Image>();
    fill.color = ui::kButton;
    fill.fill = ty::ImageFill::Radial;
    fill.fillAmount = 0.0f;
    ty::TextLabel& seconds =
        ui::Label(card.GetTransform(), "Seconds", "3", Vec2(0.5f), Vec2(0, -50), Vec2(240, 160), 110.0f);
    seconds.style.bold = true;
    auto& hint = root.Add<AdsBreakHint>();
    hint.fillImage = &fill;
    hint.timeText = &seconds;
    // The hint has a root of its own, apart from the object whose interstitial manager points at
    // it. It therefore has to be kept separately, or a scene change could leave that pointer
    // dangling.
    ty::KeepAcrossScenes(root);
    return hint;
}

void BuildDoubleIncome(ty::Transform& hud, const AdSettings& settings) {
    ty::SceneObject& holder = ui::Box(hud, "Double income", Vec2(1.0f), kOfferPlace, kOfferPlaceSize);
    holder.SetActive(false);
    ty::Transform& place = holder.GetTransform();
    ty::Button& button =
        ui::MakeButton(place, "Double income offer", "", Vec2(0.5f, 1.0f), kOfferButton, kOfferButtonSize);
    ty::SceneObject& offer = button.GetObject();
    ui::Label(offer.GetTransform(), "Offer title", "x2 coins", Vec2(0.5f), Vec2(0, 22), Vec2(210, 60), 44.0f)
        .style.bold = true;
    ty::TextLabel& length =
        ui::Label(offer.GetTransform(), "Offer length", "", Vec2(0.5f), Vec2(0, -30), Vec2(210, 50), 36.0f);
    // The offer and the timer both start hidden. The manager sits on the holder above them, so
    // hiding either one does not switch the manager off.
    offer.SetActive(false);

    ty::SceneObject& timer =
        ui::Box(place, "Double income timer", Vec2(0.5f, 0.0f), kOfferTimer, kOfferTimerSize);
    timer.Add<ty::Image>().color = ui::kPanel;
    ty::TextLabel& left =
        ui::Label(timer.GetTransform(), "Time left", "", Vec2(0.5f), Vec2(0.0f), kOfferTimerSize, 40.0f);
    left.color = ui::kCoin;
    timer.SetActive(false);

    auto& manager = holder.Add<KestroGames::DoubleIncomeManager>();
    manager.button = &button;
    manager.doubleIncomeTime = settings.doubleIncomeSeconds;
    manager.doubleIncomeButton = &offer;
    manager.DoubleIncomeTimerObject = &timer;
    manager.amountOfTimeText = &length;
    manager.timerText = &left;
    holder.SetActive(true);
    // Comes last, when the holder is active and the fields set above are in place.
    manager.LevelLoaded();
}

void BuildOfflineBanner(ty::Transform& hud, const AdSettings& settings) {
    // The check sits on this holder and not on the banner, so it stays active while the banner
    // itself is hidden.
    ty::SceneObject& holder = ty::SceneObject::Create("Offline check", &hud);
    holder.SetActive(false);
    holder.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    ty::SceneObject& banner =
        ui::Box(holder.GetTransform(), "Offline banner", Vec2(0.5f, 1.0f), kBanner, kBannerSize);
    banner.Add<ty::Image>().color = Vec4(0.78f, 0.22f, 0.2f, 0.92f);
    ui::Label(banner.GetTransform(), "Offline text", "No internet connection", Vec2(0.5f), Vec2(0.0f),
              kBannerSize, 38.0f);
    auto& check = holder.Add<OfflineBanner>();
    // Whatever the field's name suggests, this is the plain banner strip, with no button on it.
    check.button = &banner;
    // An empty address means that no check is made and the banner shows.
    check.checkAddress = settings.connectivityCheck;
    holder.SetActive(true);
}

}  // namespace

AdSettings LoadCourseAdSettings() {
    return LoadAdSettings(ServiceSettingsFile());
}

void EnsureAds(const AdSettings& settings) {
    InstallAdNetwork(settings);
    // An existing manager means the chain is already built. The interval given in a later call
    // then has no effect.
    if (AdsManager::Instance)
        return;
    // Its own root: keeping it across scenes carries its root along.
    ty::SceneObject& ads = ty::SceneObject::Create("Ads");
    ads.SetActive(false);
    auto& interstitials = ads.Add<InterstitialManager>();
    interstitials.adsBreakHint = &BuildBreakHint();
    auto& rewarded = ads.Add<RewardedManager>();
    auto& manager = ads.Add<AdsManager>();
    manager.interstitialManager = &interstitials;
    manager.rewardedManager = &rewarded;
    manager.InterstitialEveryNSeconds = settings.interstitialEverySeconds;
    ads.Add<KestroGames::KestroGames>();
    ads.Add<AdsTester>();
    // Switched on only now, when the managers point at each other and the interval is set.
    ads.SetActive(true);
}

void BuildCourseAds(ty::Canvas& hud, const AdSettings& settings) {
    EnsureAds(settings);
    BuildDoubleIncome(hud.GetTransform(), settings);
    BuildOfflineBanner(hud.GetTransform(), settings);
}

}  // namespace content
