/*
 * Builds the prompt from the outside in: a screen canvas, a dimming backdrop over the whole
 * screen, then a card with its texts and two buttons. Each button holds its own copy of the answer
 * callback and first tells the game's rating menu, then the caller. The handlers do not destroy
 * the canvas themselves; closing it is left to the answer callback or to the holder of the
 * returned reference.
 */
#include "content/ReviewPrompt.h"

#include "content/UiKit.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Services/RatingOption.h"

namespace content {

namespace {

using ty::Vec2;
using ty::Vec4;

// With the other panels of the outside services, above every game canvas.
constexpr int kPromptSortOrder = 1000;
constexpr Vec4 kCard{0.12f, 0.14f, 0.2f, 1.0f};
constexpr Vec4 kQuietButton{0.32f, 0.36f, 0.44f, 1.0f};
constexpr int kStars = 5;

}  // namespace

ty::Ref<ty::SceneObject> ShowReviewPrompt(const ty::ReviewPromptRequest& request) {
    // Tested before anything is created, so this path leaves no half-built canvas. The caller gets
    // an empty reference and `answer` is not called.
    if (!ty::UiSystem::Find()) {
        ty::Log::Debug("review: no interface system; the prompt is not shown");
        return {};
    }
    ty::Canvas& canvas = ty::Canvas::CreateScreen("Review prompt", kPromptSortOrder);
    // The store's prompt stands over the game whatever scene comes next, until it is answered.
    ty::KeepAcrossScenes(canvas.GetObject());
    ty::Transform& root = canvas.GetTransform();
    ty::SceneObject& backdrop = ty::SceneObject::Create("Review backdrop", &root);
    backdrop.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    backdrop.Add<ty::Image>().color = Vec4(0.0f, 0.0f, 0.0f, 0.6f);

    ty::SceneObject& card = ui::Box(root, "Review card", Vec2(0.5f), Vec2(0.0f), Vec2(900, 760));
    card.Add<ty::Image>().color = kCard;
    ty::Transform& c = card.GetTransform();
    ui::Label(c, "Review title", "Enjoying Tumbleyard?", Vec2(0.5f, 1.0f), Vec2(0, -100), Vec2(820, 100),
              64.0f)
        .style.bold = true;
    // Five coin-coloured diamonds stand for the stars the font does not draw.
    for (int i = 0; i < kStars; ++i) {
        // The integer division gives 5 / 2 = 2, so x runs -240, -120, 0, 120, 240 and the row is
        // centred; an even count would sit half a gap off.
        ty::SceneObject& star = ui::Box(c, "Review star", Vec2(0.5f, 1.0f),
                                        Vec2(float(i - kStars / 2) * 120.0f, -250.0f), Vec2(70, 70));
        star.GetTransform().SetEuler({0.0f, 0.0f, 45.0f});
        star.Add<ty::Image>().color = ui::kCoin;
    }
    ui::Label(c, "Review text", "A rating in the store helps other players find the game.", Vec2(0.5f),
              Vec2(0, -10), Vec2(780, 150), 40.0f);

    // The answer closes the prompt; the buttons hear it once, whichever is pressed first.
    const std::function<void(bool)> answer = request.answer;
    ty::Button& rate = ui::MakeButton(c, "Rate", "Rate", Vec2(0.5f, 0.0f), Vec2(0, 230), Vec2(560, 120));
    // The rating menu is looked up at the press, not here, because the prompt can outlive the
    // scene it was opened in. With no menu the answer is still given.
    rate.onClick.Add([answer] {
        if (RatingOption::Instance)
            RatingOption::Instance->OpenURL();
        if (answer)
            answer(true);
    });
    ty::Button& later =
        ui::MakeButton(c, "Not now", "Not now", Vec2(0.5f, 0.0f), Vec2(0, 90), Vec2(400, 100));
    later.GetObject().Get<ty::Image>()->color = kQuietButton;
    later.onClick.Add([answer] {
        if (RatingOption::Instance)
            RatingOption::Instance->HideMenu();
        if (answer)
            answer(false);
    });
    return ty::Ref<ty::SceneObject>(&canvas.GetObject());
}

}  // namespace content
