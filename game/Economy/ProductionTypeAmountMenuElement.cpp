/*
 * Shows one machine kind's picture and count, and hides itself when the count reaches zero.
 */
#include "game/Economy/ProductionTypeAmountMenuElement.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Economy/ProductionImages.h"

namespace KestroGames {

void ProductionTypeAmountMenuElement::Setup(ProductionType type) {
    GetObject().SetActive(true);
    productionType = type;
    if (!image)
        return;
    const ProductionImages* images = ProductionImages::Instance.Get();
    // Without a picture the image gets an empty sprite, so an earlier kind's picture doesn't
    // linger.
    const ty::Sprite* sprite = images ? images->GetSprite(type) : nullptr;
    image->SetSprite(sprite ? *sprite : ty::Sprite{});
}

void ProductionTypeAmountMenuElement::UpdateAmount(int n) {
    amount = n;
    if (amountText) {
        std::array<char, 16> text{};
        const auto result = fmt::format_to_n(text.data(), text.size(), "{}", n);
        amountText->SetText(std::string_view(text.data(), std::min(result.size, text.size())));
    }
    GetObject().SetActive(n != 0);
    // Zero also clears the kind; a later non-zero count shows the element again but doesn't
    // restore it, so Setup must run first.
    if (n == 0)
        productionType = ProductionType::None;
}

}  // namespace KestroGames
