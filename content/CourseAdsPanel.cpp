/*
 * Shows the simulated network's current ad on a full-screen panel and keeps the panel in step with
 * it. ShowAdPanel builds the widgets, hands them to an AdPanelView together with the network, and
 * activates the root last. From then on the view asks the network for its state in each frame, and
 * the close button calls back into the network. Time left, reward and permission to close are all
 * the network's decisions; the panel only displays them.
 */
#include "content/CourseAdsPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/UiKit.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace content {

namespace {

using ty::Vec2;
using ty::Vec4;

// Keeps the panel's count-down, bar and close control in step with the network's show.
class AdPanelView : public ty::Component {
  public:
    // A plain pointer, as in the close button's handler, so the network must outlive the panel.
    ty::SimulatedAdNetwork* network = nullptr;
    ty::Ref<ty::TextLabel> countDown;
    ty::Ref<ty::Image> bar;
    ty::Ref<ty::Button> close;
    ty::Ref<ty::TextLabel> closeText;
    // The ad's full length in seconds, needed to turn the seconds left into a share of the bar.
    float length = 1.0f;

    void OnFrame() override {
        // Once the show is over the widgets keep their last state; removing the panel is not the
        // view's task.
        if (!network || !network->IsShowing())
            return;
        const float left = network->SecondsLeft();
        // With a length of 10 s and 4 s left the bar stands at 1 - 4 / 10 = 0.6. A length of 0
        // gives a full bar instead of a division by zero.
        if (bar)
            bar->SetFillAmount(length > 0.0f ? 1.0f - left / length : 1.0f);
        // Rounded up, so 2.1 s left reads as 3 and the closing text waits until no time is left.
        const int whole = int(std::ceil(left));
        const bool rewarded = network->ShowingKind() == ty::AdKind::RewardedVideo;
        // Packs everything the texts and the button depend on into one number: seconds times 4,
        // plus 2 for the reward, plus 1 for closing. With 3 s left, no reward and closing allowed
        // it is 3 * 4 + 0 + 1 = 13. The widgets below are touched only when this number changes,
        // while the bar above moves in every frame.
        const int state = whole * 4 + (network->RewardGranted() ? 2 : 0) + (network->CanClose() ? 1 : 0);
        if (state == shownState_)
            return;
        shownState_ = state;
        if (countDown) {
            if (whole > 0) {
                // Once a second at most: a fixed buffer, no heap.
                char text[64];
                const auto end = rewarded ? fmt::format_to_n(text, sizeof text, "Reward in {} s", whole)
                                          : fmt::format_to_n(text, sizeof text, "The ad ends in {} s", whole);
                // The reported size is the length the whole text would need, which can exceed the
                // buffer, so it is capped. No terminating zero is written, hence the view with an
                // explicit length.
                countDown->SetText(std::string_view(text, std::min(end.size, sizeof text)));
            } else {
                countDown->SetText(rewarded ? "Reward earned!" : "Thanks for watching");
            }
        }
        if (close)
            close->GetObject().SetActive(network->CanClose());
        // Warns the player that closing a rewarded video now forfeits the reward; the label
        // changes once it is granted.
        if (closeText)
            closeText->SetText(rewarded && !network->RewardGranted() ? "Close (no reward)" : "Close");
    }

  private:
    // Real states are not negative, so the first frame of a show writes the texts.
    int shownState_ = -1;
};

}  // namespace

ty::Ref<ty::SceneObject> ShowAdPanel(ty::SimulatedAdNetwork& network, ty::AdKind kind) {
    if (!ty::UiSystem::Find()) {
        ty::Log::Debug("ad network: no interface system; the {} is only logged", ty::AdKindName(kind));
        return {};
    }
    const bool rewarded = kind == ty::AdKind::RewardedVideo;
    ty::Canvas& canvas =
        ty::Canvas::CreateScreen(rewarded ? "Rewarded video panel" : "Interstitial panel", kAdPanelSortOrder);
    ty::SceneObject& root = canvas.GetObject();
    // Held inactive until the view has its network and widgets.
    root.SetActive(false);
    ty::Transform& parent = root.GetTransform();

    // The backdrop catches every press, so nothing of the course reacts while the ad is open.
    ty::SceneObject& backdrop = ty::SceneObject::Create("Backdrop", &parent);
    backdrop.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    backdrop.Add<ty::Image>().color = Vec4(0.04f, 0.05f, 0.08f, 0.96f);

    ty::SceneObject& card = ui::Box(parent, "Card", Vec2(0.5f), Vec2(0.0f), Vec2(940, 1200));
    card.Add<ty::Image>().color =
        rewarded ? Vec4(0.16f, 0.22f, 0.38f, 1.0f) : Vec4(0.30f, 0.18f, 0.34f, 1.0f);
    ty::Transform& on = card.GetTransform();
    ui::Label(on, "Kind", rewarded ? "Rewarded video" : "Advertisement", Vec2(0.5f), Vec2(0, 480),
              Vec2(880, 110), 76.0f)
        .style.bold = true;
    ui::Label(on, "Offer", rewarded ? "Watch to the end for your reward" : "A short break from the course",
              Vec2(0.5f), Vec2(0, 340), Vec2(880, 80), 46.0f);
    ui::Label(on, "Note", "A simulated ad: nothing leaves this computer", Vec2(0.5f), Vec2(0, 120),
              Vec2(880, 70), 36.0f)
        .color = Vec4(0.8f, 0.84f, 0.9f, 1.0f);

    auto& view = root.Add<AdPanelView>();
    view.network = &network;
    view.length = network.Settings(kind).lengthSeconds;
    view.countDown = &ui::Label(on, "Count-down", "", Vec2(0.5f), Vec2(0, -60), Vec2(880, 100), 64.0f);
    ty::SceneObject& track = ui::Box(on, "Bar track", Vec2(0.5f), Vec2(0, -190), Vec2(760, 40));
    track.Add<ty::Image>().color = Vec4(1.0f, 1.0f, 1.0f, 0.18f);
    ty::SceneObject& barObject = ui::Box(track.GetTransform(), "Bar", Vec2(0.5f), Vec2(0.0f), Vec2(760, 40));
    ty::Image& bar = barObject.Add<ty::Image>();
    bar.color = ui::kButton;
    bar.fill = ty::ImageFill::Horizontal;
    bar.fillAmount = 0.0f;
    view.bar = &bar;
    ty::Button& close = ui::MakeButton(on, "Close", "Close", Vec2(0.5f), Vec2(0, -440), Vec2(520, 130));
    view.close = &close;
    // MakeButton hands back only the button, so its label is looked up for the view to rewrite.
    view.closeText = close.GetObject().FindInChildren<ty::TextLabel>(true);
    ty::SimulatedAdNetwork* target = &network;
    // A press ends the show in the network; the panel is not destroyed from here.
    close.onClick.Add([target] { target->Close(); });
    // Set once here, so that an ad that may not be closed yet does not offer the button before the
    // view's first frame.
    close.GetObject().SetActive(network.CanClose());

    root.SetActive(true);
    return ty::Ref<ty::SceneObject>(&root);
}

}  // namespace content
