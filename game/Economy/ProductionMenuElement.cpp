/*
 * Writes a group's numbers into the panel's labels and drives its button and progress bar.
 * SetPrice also stores the price that the money overload of SetInteractable compares with, so the
 * price has to be set first. Missing widgets are skipped.
 */
#include "game/Economy/ProductionMenuElement.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Economy/NumberShortener.h"

namespace KestroGames {

namespace {

// Panel texts are short; a fixed buffer keeps a refresh from building strings of its own.
template <class... A>
void Show(const ty::Ref<ty::TextLabel>& label, fmt::format_string<A...> format, A&&... args) {
    if (!label)
        return;
    std::array<char, 64> text{};
    const auto result = fmt::format_to_n(text.data(), text.size(), format, std::forward<A>(args)...);
    // format_to_n reports the full length even when it cut the text, so the view is limited to the
    // buffer: 70 characters show as 64.
    label->SetText(std::string_view(text.data(), std::min(result.size, text.size())));
}

}  // namespace

void ProductionMenuElement::OnWake() {
    if (progressParent) {
        progressParent->SetActive(false);
        if (fillImage)
            fillImage->SetFillAmount(0.0f);
    }
}

void ProductionMenuElement::SetPrice(float p) {
    currentPrice = p;
    Show(priceText, "${}", NumberShortener::ConvertIntoWriting(p, 2));
}

void ProductionMenuElement::SetEarnings(float e) {
    Show(earningsText, "{}", NumberShortener::ConvertIntoWriting(e, 2));
}

void ProductionMenuElement::SetSpeed(float s) {
    Show(speedText, "{:.1f}s", s);
}

void ProductionMenuElement::SetLevel(int l) {
    level = l;
    Show(levelText, "Level {}", l);
}

void ProductionMenuElement::SetInteractable(bool b) {
    if (!button)
        return;
    // Switching off leaves the object visible but unclickable; only MaxLevel hides it.
    if (b)
        button->GetObject().SetActive(true);
    button->SetInteractable(b);
}

void ProductionMenuElement::SetInteractable(float playerMoney) {
    // A price of 100 is affordable at exactly 100. The argument must be a real float, since an int
    // fits both overloads equally and won't compile.
    SetInteractable(playerMoney >= currentPrice);
}

void ProductionMenuElement::SetFillImage(float f) {
    if (!progressParent)
        return;
    progressParent->SetActive(true);
    if (fillImage)
        fillImage->SetFillAmount(f);
}

void ProductionMenuElement::MaxLevel() {
    SetFillImage(1.0f);
    if (levelText)
        levelText->SetText("Max Level");
    // A later SetInteractable(true) would bring the button back.
    if (button) {
        button->SetInteractable(false);
        button->GetObject().SetActive(false);
    }
}

}  // namespace KestroGames
