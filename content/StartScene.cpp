/*
 * Builds the start scene in code: the title screen, the terms and privacy panels, and the objects
 * that carry consent, loading, ads and notices. BuildPanels returns pointers to the hidden panels
 * and their buttons, which BuildStartScene hands to the privacy manager and wires to click
 * handlers. The order matters: game systems are installed first, and the manager is created
 * inactive, filled in, and switched on only after everything else exists. Handlers outlive the
 * build call, so they look their target up or hold a checked reference instead of capturing locals
 * by reference.
 */
#include "content/StartScene.h"
#include "content/CourseAds.h"

#include "content/GameSystems.h"
#include "content/PlayerNotices.h"
#include "content/ServiceSettings.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Services/ContextScreenManager.h"
#include "game/Services/GdprConsent.h"
#include "game/Services/LoadingScenes.h"
#include "game/Services/OpenPrivacy.h"
#include "game/Services/PrivacyManager.h"

namespace content {

namespace {

using ty::Vec2;
using ty::Vec4;
using namespace ui;

constexpr Vec4 kBackground{0.16f, 0.24f, 0.36f, 1.0f};
constexpr Vec4 kCard{0.12f, 0.14f, 0.2f, 1.0f};
constexpr int kLoaderSortOrder = 900;
constexpr int kConsentSortOrder = 950;

// Anchors running from 0 to 1 with zero offset and size make the rectangle follow its parent's, so
// the same helper serves backgrounds, dimmed panels and the loading overlay. The parent must
// itself have a full-screen rectangle for the result to cover the screen.
ty::SceneObject& FullScreen(ty::Transform& parent, const char* name, Vec4 color) {
    ty::SceneObject& o = ty::SceneObject::Create(name, &parent);
    o.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    o.Add<ty::Image>().color = color;
    return o;
}

// Plain pointers into the object tree under the root passed to BuildPanels; this struct owns
// nothing. They are for use while the scene is being built, and code that runs later needs a
// checked reference instead.
struct StartPanels {
    ty::SceneObject* terms = nullptr;
    ty::SceneObject* privacy = nullptr;
    ty::Button* accept = nullptr;
    ty::Button* openPrivacy = nullptr;
    ty::Button* readPolicy = nullptr;
    ty::Button* back = nullptr;
};

StartPanels BuildPanels(ty::Transform& root) {
    StartPanels panels;
    // The terms panel: players in the EU accept before they play; there is nothing to decline.
    ty::SceneObject& terms = FullScreen(root, "Terms panel", Vec4(0.0f, 0.0f, 0.0f, 0.6f));
    ty::SceneObject& card = Box(terms.GetTransform(), "Terms card", Vec2(0.5f), Vec2(0.0f), Vec2(920, 1000));
    card.Add<ty::Image>().color = kCard;
    ty::Transform& c = card.GetTransform();
    Label(c, "Terms title", "Before you play", Vec2(0.5f, 1.0f), Vec2(0, -110), Vec2(820, 110), 72.0f);
    Label(c, "Terms text",
          "Tumbleyard keeps your courses on this device and shows ads to stay free. Please read our privacy "
          "policy and accept the terms of use to go on.",
          Vec2(0.5f), Vec2(0, 90), Vec2(800, 420), 42.0f);
    panels.accept = &MakeButton(c, "Accept", "Accept", Vec2(0.5f, 0.0f), Vec2(0, 300), Vec2(560, 130));
    panels.openPrivacy = &MakeButton(c, "Privacy", "Privacy", Vec2(0.5f, 0.0f), Vec2(0, 140), Vec2(560, 110));
    // Both panels are handed back hidden, so neither covers the title screen until something
    // activates it.
    terms.SetActive(false);
    panels.terms = &terms;

    // A sibling of the terms panel, not its child, so either can be shown or hidden without
    // changing the other's own active flag.
    ty::SceneObject& privacy = FullScreen(root, "Privacy panel", Vec4(0.0f, 0.0f, 0.0f, 0.6f));
    ty::SceneObject& privacyCard =
        Box(privacy.GetTransform(), "Privacy card", Vec2(0.5f), Vec2(0.0f), Vec2(920, 900));
    privacyCard.Add<ty::Image>().color = kCard;
    ty::Transform& p = privacyCard.GetTransform();
    Label(p, "Privacy title", "Privacy", Vec2(0.5f, 1.0f), Vec2(0, -110), Vec2(820, 110), 72.0f);
    Label(p, "Privacy text",
          "Your courses, money and settings stay on this device. Our privacy policy says what the ads and "
          "the country check at first start use.",
          Vec2(0.5f), Vec2(0, 70), Vec2(800, 380), 42.0f);
    panels.readPolicy = &MakeButton(p, "Read the policy", "Read the privacy policy", Vec2(0.5f, 0.0f),
                                    Vec2(0, 280), Vec2(700, 120));
    panels.back = &MakeButton(p, "Back", "Back", Vec2(0.5f, 0.0f), Vec2(0, 130), Vec2(400, 110));
    privacy.SetActive(false);
    panels.privacy = &privacy;
    return panels;
}

// The start loader's canvas is kept across scenes with it, so its overlay is there whenever it loads.
void BuildStartLoader() {
    ty::Canvas& canvas = ty::Canvas::CreateScreen("Start loader", kLoaderSortOrder);
    ty::SceneObject& overlay = FullScreen(canvas.GetTransform(), "Start loading screen", kBackground);
    Label(overlay.GetTransform(), "Start loading text", "Loading...", Vec2(0.5f), Vec2(0, 0), Vec2(800, 120),
          64.0f);
    // Only the overlay is switched off. LoadingScenes sits on the canvas object, which stays
    // active, so the component is not disabled along with the screen it controls.
    overlay.SetActive(false);
    canvas.GetObject().Add<LoadingScenes>().loadingScreen = &overlay;
}

// The privacy-options button stays over every scene once the consent platform's form has been met.
void BuildConsentButton() {
    ty::Canvas& canvas = ty::Canvas::CreateScreen("Consent", kConsentSortOrder);
    ty::Button& button = MakeButton(canvas.GetTransform(), "Privacy button", "Privacy", Vec2(0.0f, 1.0f),
                                    Vec2(130, -200), Vec2(220, 80));
    // The same split as in the loader: the button starts hidden while GdprConsent, on the canvas
    // object, stays active and keeps a pointer to it.
    button.GetObject().SetActive(false);
    canvas.GetObject().Add<GdprConsent>()._privacyButton = &button;
}

}  // namespace

void BuildStartScene() {
    ty::Engine& engine = ty::Engine::Current();
    InstallGameSystems(engine);
    const ServiceSettings settings = LoadServiceSettings();

    ty::Canvas& canvas = ty::Canvas::CreateScreen("Start canvas");
    ty::Transform& root = canvas.GetTransform();
    // The background spans the whole canvas and is only decoration, so it is taken out of pointer
    // hits.
    FullScreen(root, "Background", kBackground).Get<ty::Image>()->raycastTarget = false;
    Label(root, "Title", "Tumbleyard", Vec2(0.5f, 0.5f), Vec2(0, 420), Vec2(1000, 220), 150.0f).style.bold =
        true;
    Label(root, "Subtitle", "Getting the course ready", Vec2(0.5f), Vec2(0, 250), Vec2(900, 90), 48.0f);
    ty::Button& options = MakeButton(root, "Privacy options", "Privacy options", Vec2(0.5f, 0.0f),
                                     Vec2(0, 260), Vec2(460, 110));
    ty::Button& policy =
        MakeButton(root, "Privacy policy", "Privacy policy", Vec2(0.5f, 0.0f), Vec2(0, 120), Vec2(460, 110));
    // The panels are built after the title screen's labels and buttons, under the same root.
    StartPanels panels = BuildPanels(root);

    // The manager is kept across scenes, so a return to this scene finds the one made before; it points at
    // the panels that went with the old scene and goes too, and the new one becomes Instance.
    if (PrivacyManager::Instance)
        ty::Destroy(PrivacyManager::Instance->GetObject());
    ty::SceneObject& managers = ty::SceneObject::Create("Privacy manager");
    // Switched off before the component is added, so the manager does not wake with its panels,
    // policy address and lookup settings still unset. Activating it earlier than the end of this
    // function would break that.
    managers.SetActive(false);
    auto& privacy = managers.Add<PrivacyManager>();
    privacy.firstLaunchOption = panels.terms;
    privacy.privacyOption = panels.privacy;
    privacy.privacyPolicyAddress = settings.privacy.privacyPage;
    // Filled by position: the address echo comes first, then the geolocation setting, so the order
    // has to match the fields of lookup.
    privacy.lookup = {settings.privacy.addressEcho, settings.privacy.geolocation};
    // The buttons reach the manager through its Instance, so they keep working after a return to this scene.
    panels.accept->onClick.Add([] {
        if (PrivacyManager::Instance)
            PrivacyManager::Instance->Accept();
    });
    panels.openPrivacy->onClick.Add([] {
        if (PrivacyManager::Instance)
            PrivacyManager::Instance->OpenPrivacy();
    });
    panels.readPolicy->onClick.Add([] {
        if (PrivacyManager::Instance)
            PrivacyManager::Instance->ClickPrivacy();
    });
    // The handler keeps its own copy of this reference and tests it before use, because the local
    // panels struct is gone by the time of a click. Back hides the panel directly and does not
    // need the manager.
    ty::Ref<ty::SceneObject> privacyPanel(panels.privacy);
    panels.back->onClick.Add([privacyPanel] {
        if (privacyPanel)
            privacyPanel->SetActive(false);
    });

    // This component lives on the start canvas, unlike the manager, which has an object of its
    // own. It is given the options button here, while the policy button is wired by hand below.
    auto& openPrivacy = canvas.GetObject().Add<KestroGames::OpenPrivacy>();
    openPrivacy.privacyOptionsButton = &options;
    // Taken by value into the handler and tested on each click, so a click after the component is
    // gone does nothing.
    ty::Ref<KestroGames::OpenPrivacy> link(&openPrivacy);
    policy.onClick.Add([link] {
        if (link)
            link->Open();
    });

    ty::SceneObject::Create("Context screen").Add<ContextScreenManager>();
    BuildStartLoader();
    BuildConsentButton();
    EnsureAds(LoadCourseAdSettings());
    BuildPlayerNotices();
    // The manager wakes last, when everything it may raise its event to is listening.
    managers.SetActive(true);
}

}  // namespace content
