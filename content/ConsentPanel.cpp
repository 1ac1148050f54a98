/*
 * Builds one of two consent panels from a request and returns a reference to the panel's root
 * object. ShowConsentPanel makes the canvas, a dimming backdrop and a card, and the request's kind
 * then decides which builder fills the card. The buttons hold copies of the request's callbacks,
 * so a press goes straight to whoever made the request. Nothing here takes the panel down after an
 * answer; the returned reference is the caller's means to do that.
 */
#include "content/ConsentPanel.h"

#include "content/UiKit.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace content {

using ty::Vec2;
using ty::Vec4;

namespace {
// Above the game's canvases and the leaderboard panel.
constexpr int kPanelSortOrder = 1100;
constexpr Vec4 kCard{0.12f, 0.14f, 0.2f, 1.0f};

void BuildForm(ty::Transform& card, const ty::ConsentPanelRequest& request) {
    using namespace ui;
    Label(card, "Title", "Your privacy", Vec2(0.5f, 1.0f), Vec2(0, -110), Vec2(820, 110), 72.0f);
    Label(card, "Body",
          "Tumbleyard shows ads to stay free. We and our ad partners can use data from this device to pick "
          "ads that suit you. You can change this at any time under Privacy.",
          Vec2(0.5f), Vec2(0, 90), Vec2(800, 420), 42.0f);
    // Copied because the handler runs long after this function has returned, when the request may
    // be gone. It is called without a test, so a request must carry an answer callback.
    auto answer = request.answer;
    MakeButton(card, "Accept", "Accept", Vec2(0.5f, 0.0f), Vec2(0, 300), Vec2(560, 130))
        .onClick.Add([answer] { answer(true); });
    // This callback may be empty; the handler tests it, and the button then does nothing.
    auto choices = request.showChoices;
    MakeButton(card, "Privacy options", "Privacy options", Vec2(0.5f, 0.0f), Vec2(0, 140), Vec2(560, 110))
        .onClick.Add([choices] {
            if (choices)
                choices();
        });
}

void BuildChoices(ty::Transform& card, const ty::ConsentPanelRequest& request) {
    using namespace ui;
    Label(card, "Title", "Privacy options", Vec2(0.5f, 1.0f), Vec2(0, -110), Vec2(820, 110), 72.0f);
    Label(card, "Body",
          "Personalised ads use data from this device. Without them you still see ads, just less "
          "suited to you.",
          Vec2(0.5f), Vec2(0, 170), Vec2(800, 300), 40.0f);
    ty::SceneObject& row = Box(card, "Personalised ads", Vec2(0.5f), Vec2(0, -60), Vec2(700, 120));
    row.Add<ty::Image>().color = kPanel;
    ty::SceneObject& box = Box(row.GetTransform(), "Switch box", Vec2(0.0f, 0.5f), Vec2(80, 0), Vec2(76));
    box.Add<ty::Image>().color = Vec4(1.0f);
    ty::SceneObject& check = Box(box.GetTransform(), "Switch check", Vec2(0.5f), Vec2(0.0f), Vec2(50));
    ty::Image& mark = check.Add<ty::Image>();
    mark.color = kButton;
    // The mark is only decoration, so a press on it is left to what lies beneath.
    mark.raycastTarget = false;
    Label(row.GetTransform(), "Switch text", "Personalised ads", Vec2(0.5f), Vec2(60, 0), Vec2(520, 100),
          44.0f);
    ty::Toggle& toggle = row.Add<ty::Toggle>();
    toggle.checkmark = &mark;
    // Shows the choice already in force. No change is notified, because the player has not touched
    // the switch yet.
    toggle.SetIsOnWithoutNotify(request.personalisedAds);
    auto answer = request.answer;
    // Tested when Save is pressed: if the toggle can no longer be reached, the answer is false,
    // the choice without personalised ads.
    ty::Ref<ty::Toggle> personalised(&toggle);
    MakeButton(card, "Save", "Save", Vec2(0.5f, 0.0f), Vec2(0, 150), Vec2(560, 130))
        .onClick.Add([answer, personalised] { answer(personalised ? personalised->IsOn() : false); });
}
}  // namespace

ty::Ref<ty::SceneObject> ShowConsentPanel(const ty::ConsentPanelRequest& request) {
    // The empty reference tells the caller that no panel was built.
    if (!ty::UiSystem::Find()) {
        ty::Log::Debug("consent: no interface system; the consent panel cannot be shown");
        return {};
    }
    ty::Canvas& canvas = ty::Canvas::CreateScreen("Consent panel", kPanelSortOrder);
    ty::SceneObject& root = canvas.GetObject();
    // It stays up over a scene load until the player answers.
    ty::KeepAcrossScenes(root);
    ty::SceneObject& backdrop = ty::SceneObject::Create("Backdrop", &root.GetTransform());
    backdrop.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    backdrop.Add<ty::Image>().color = Vec4(0.0f, 0.0f, 0.0f, 0.75f);
    ty::SceneObject& card = ui::Box(root.GetTransform(), "Card", Vec2(0.5f), Vec2(0.0f), Vec2(920, 1000));
    card.Add<ty::Image>().color = kCard;
    // Any kind other than Form gets the privacy options.
    if (request.kind == ty::ConsentPanelKind::Form)
        BuildForm(card.GetTransform(), request);
    else
        BuildChoices(card.GetTransform(), request);
    return ty::Ref<ty::SceneObject>(&root);
}

}  // namespace content
