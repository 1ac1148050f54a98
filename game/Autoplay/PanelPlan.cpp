#include "game/Autoplay/PanelPlan.h"

#include <string_view>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Autoplay/ScriptedPointer.h"
#include "game/Autoplay/WidgetPress.h"

namespace KestroGames::Autoplay {

namespace {

enum class Answer {
    Press,        // the button as soon as it can be pressed
    AfterReward,  // the close control, once it no longer says the reward is lost
};

struct PanelAnswer {
    std::string_view canvas;
    std::string_view panel;  // an object under the canvas that must be shown; empty: the canvas itself
    std::string_view button;
    Answer answer = Answer::Press;
};

// Topmost first, as they stack on the screen. The consent form's choices panel is answered with "Save".
constexpr PanelAnswer kAnswers[] = {
    {"Consent panel", "", "Accept", Answer::Press},
    {"Consent panel", "", "Save", Answer::Press},
    {"Rewarded video panel", "", "Close", Answer::AfterReward},
    {"Interstitial panel", "", "Close", Answer::Press},
    {"Review prompt", "", "Not now", Answer::Press},
    {"Leaderboard panel", "", "Close", Answer::Press},
    {"Start canvas", "Terms panel", "Accept", Answer::Press},
};

constexpr std::string_view kRewardLostText = "Close (no reward)";

// The close control of a rewarded video still says so until the reward is earned.
bool RewardEarned(const ty::Button& close) {
    const ty::TextLabel* text = close.GetObject().FindInChildren<ty::TextLabel>(true);
    return text && text->Text() != kRewardLostText;
}

bool Covered() {
    ty::UiSystem* ui = ty::UiSystem::Find();
    if (!ui)
        return false;
    const ty::Vec2 middle(0.5f * float(ty::Screen::Width()), 0.5f * float(ty::Screen::Height()));
    const ty::Graphic* hit = ui->Raycast(middle);
    const ty::UiRect* rect = hit ? hit->GetObject().Get<ty::UiRect>() : nullptr;
    const ty::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    return canvas && canvas->sortOrder >= PanelPlan::kCoveringSortOrder;
}

}  // namespace

bool PanelPlan::TryAct(AutoplayContext& context) {
    for (const PanelAnswer& entry : kAnswers) {
        ty::Canvas* canvas = ShownCanvas(entry.canvas);
        if (!canvas)
            continue;
        ty::Transform* root = &canvas->GetTransform();
        if (!entry.panel.empty()) {
            ty::SceneObject* panel = FindNamed(*root, entry.panel);
            if (!panel || !panel->IsActiveInTree())
                continue;
            root = &panel->GetTransform();
        }
        ty::Button* button = FindButton(*root, entry.button);
        if (!button || !CanPress(button))
            continue;
        if (entry.answer == Answer::AfterReward && !RewardEarned(*button))
            continue;
        if (context.pointer.Tap(WidgetCentre(button->GetObject()))) {
            ++answered;
            return true;
        }
    }
    if (!Covered())
        return false;
    context.pointer.Wait(waitFrames);
    return true;
}

}  // namespace KestroGames::Autoplay
