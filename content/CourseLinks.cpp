/*
 * Builds a button on the HUD and a hidden menu beside it, and wires both to one ConfigButton. That
 * component sits on the opening button's object and holds the menu and the Configbtn parts of its
 * entries. The opening button toggles it, while each entry runs its own action first and then
 * closes it. RatingOption::Instance is read once, during building, so it has to be set by then for
 * the rating entry to appear.
 */
#include "content/CourseLinks.h"

#include "content/UiKit.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Services/KestroGames.h"
#include "game/Services/RatingOption.h"
#include "game/Services/SocialLinks.h"
#include "game/Template/ClickOutsideHandler.h"
#include "game/Template/ConfigButton.h"
#include "game/Template/Configbtn.h"

namespace content {

namespace {

using ty::Vec2;
using ty::Vec4;

// Heights are given from the bottom of a 1920-high canvas, while the anchor (0, 1) is the top left
// corner, so this height is taken off each y: 1020 becomes -900, which is 900 below the top.
constexpr float kReferenceHeight = 1920.0f;
// The button: x 20–240, y 940–1100 from the bottom left, measured from the top left corner.
constexpr Vec2 kOpenCentre{130.0f, 1020.0f - kReferenceHeight};
constexpr Vec2 kOpenSize{220.0f, 160.0f};
// The menu's buttons in a column right of it, the first level with its top: x 260–600.
constexpr float kMenuLeft = 260.0f;
constexpr Vec2 kItemSize{340.0f, 100.0f};
constexpr float kItemGap = 12.0f;
constexpr Vec4 kOpenFace{0.32f, 0.36f, 0.48f, 1.0f};
constexpr Vec4 kItemFace{0.22f, 0.56f, 0.86f, 1.0f};

// A tap beside every menu (the course's own catcher raises it) closes the More menu as it closes the
// machines' panels.
class CloseOnTapOutside : public ty::Component {
  public:
    ty::Ref<ConfigButton> config;
    void OnEnabled() override {
        // The lambda reads config when the tap comes, so it does not matter that BuildCourseLinks
        // fills the field only after adding the component.
        KestroGames::ClickOutsideHandler::OnClickOutside.Add(this, [this] {
            if (config && config->open)
                config->CloseConfig();
        });
    }
    void OnDisabled() override { KestroGames::ClickOutsideHandler::OnClickOutside.Remove(this); }
};

ty::Button& Item(ty::Transform& menu, const char* name, const char* text, int row) {
    // Each row stands 112 below the one before. Row 1 has its top at 1100 - 112 = 988, so its
    // centre is 988 - 50 - 1920 = -982 from the top anchor.
    const float top = 1100.0f - float(row) * (kItemSize.y + kItemGap);
    ty::Button& button = ui::MakeButton(
        menu, name, text, Vec2(0.0f, 1.0f),
        Vec2(kMenuLeft + 0.5f * kItemSize.x, top - 0.5f * kItemSize.y - kReferenceHeight), kItemSize);
    button.Get<ty::Image>()->color = kItemFace;
    if (ty::TextLabel* caption = button.FindInChildren<ty::TextLabel>(true))
        caption->SetFontSize(42.0f);
    button.GetObject().Add<Configbtn>();
    return button;
}

}  // namespace

CourseLinks BuildCourseLinks(ty::Transform& hud) {
    CourseLinks built;
    ty::Button& open = ui::MakeButton(hud, "More button", "More", Vec2(0.0f, 1.0f), kOpenCentre, kOpenSize);
    open.Get<ty::Image>()->color = kOpenFace;
    if (ty::TextLabel* caption = open.FindInChildren<ty::TextLabel>(true)) {
        caption->SetFontSize(44.0f);
        caption->style.bold = true;
    }
    built.open = &open;

    ty::SceneObject& menu = ty::SceneObject::Create("More menu", &hud);
    menu.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    menu.SetActive(false);
    built.menu = &menu;
    ConfigButton& config = open.GetObject().Add<ConfigButton>();
    config.configMenu = &menu;
    built.config = &config;
    const ty::Ref<ConfigButton> closer(&config);
    // Wraps an entry's action so that the menu closes after it. The Ref is copied into the
    // listener and tested after the action has run, in case the ConfigButton is gone by then.
    const auto closing = [closer](auto act) {
        return [closer, act] {
            act();
            if (closer)
                closer->CloseConfig();
        };
    };

    // The row advances only for entries that are built, so without the rating entry "More games"
    // moves up to row 0 and leaves no gap.
    int row = 0;
    // Once the player has rated there is no prompt left to ask for (the rating object is gone).
    if (RatingOption::Instance) {
        built.rate = &Item(menu.GetTransform(), "Rate us", "Rate us", row++);
        built.rate->onClick.Add(&config, closing([] { KestroGames::KestroGames::ShowRateUs(); }));
    }
    built.games = &Item(menu.GetTransform(), "More games", "More games", row++);
    built.games->onClick.Add(&config, closing([] {
        if (SocialLinks::Instance)
            SocialLinks::Instance->OpenGames();
        else
            ty::Log::Warning(
                "course links: no SocialLinks in this run; the "
                "developer page cannot be opened");
    }));
    built.videos = &Item(menu.GetTransform(), "Videos", "Videos", row++);
    built.videos->onClick.Add(&config, closing([] {
        if (SocialLinks::Instance)
            SocialLinks::Instance->OpenYoutube();
        else
            ty::Log::Warning(
                "course links: no SocialLinks in this run; the video "
                "channel cannot be opened");
    }));
    for (ty::Button* b : {built.rate, built.games, built.videos}) {
        if (b)
            config.buttons.push_back(b->GetObject().Get<Configbtn>());
    }
    // This sits on the opening button's object and not on the menu, which is inactive while
    // closed.
    open.GetObject().Add<CloseOnTapOutside>().config = &config;
    open.onClick.Add(&config, [closer] {
        if (closer)
            closer->ToggleConfig();
    });
    return built;
}

}  // namespace content
