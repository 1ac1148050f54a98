/*
 * Matches the rows of the upgrade menu to catalogue entries and picks the best one by a rule the
 * caller supplies. Pick does the walking, filtering and pricing, and the two public functions
 * differ only in the comparison they hand it. Payback is worked out anew on each call from the
 * machines running at that moment.
 */
#include "game/Autoplay/UpgradeRows.h"

#include <limits>

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Economy/ProductionManager.h"
#include "game/Economy/UpgradeMenu.h"
#include "game/Economy/UpgradeMenuElement.h"

namespace KestroGames::Autoplay {

namespace {

// The catalogue entry a row shows, found by the title on the row.
const ScriptableUpgradeOption* OptionOf(const UpgradeMenu& menu, const UpgradeMenuElement& row) {
    if (!row.titleText)
        return nullptr;
    for (size_t i = 0; i < menu.upgrades.size(); ++i) {
        // The sold flags may be a shorter list than the catalogue; an entry without a flag counts
        // as unsold. Where titles repeat, the first unsold entry is taken.
        const bool sold = i < menu.upgraded.size() && menu.upgraded[i];
        if (!sold && menu.upgrades[i].title == row.titleText->Text())
            return &menu.upgrades[i];
    }
    return nullptr;
}

// Better is called with an empty best until a row is accepted, so it has to test best.row before
// comparing. Both rules below compare strictly, so the earlier row wins a tie.
template <typename Better>
RowOffer Pick(UpgradeMenu& menu, const ProductionManager& machines, Better better) {
    RowOffer best;
    for (const ty::Ref<UpgradeMenuElement>& ref : menu.items) {
        UpgradeMenuElement* row = ref.Get();
        if (!row || row->sold || !row->button)
            continue;
        const ScriptableUpgradeOption* option = OptionOf(menu, *row);
        if (!option)
            continue;
        RowOffer offer{row, UpgradePurchase(*option, machines)};
        // The row's own price replaces the catalogue's, so payback and affordability rest on the
        // same number.
        offer.purchase.price = row->currentPrice;
        if (better(offer, best))
            best = offer;
    }
    return best;
}

}  // namespace

RowOffer SoonestPayingRow(UpgradeMenu& menu, const ProductionManager& machines) {
    return Pick(menu, machines, [](const RowOffer& offer, const RowOffer& best) {
        const float payback = offer.purchase.PaybackSeconds();
        // Without this test a row that adds nothing would be accepted as the first best.
        return payback < std::numeric_limits<float>::infinity() &&
               (!best.row || payback < best.purchase.PaybackSeconds());
    });
}

RowOffer CheapestAffordableRow(UpgradeMenu& menu, const ProductionManager& machines, float money,
                               float paybackSeconds) {
    return Pick(menu, machines, [money, paybackSeconds](const RowOffer& offer, const RowOffer& best) {
        // With 100 in the wallet and rows at 120, 80 and 50 that all pay back in time, 120 is
        // refused here and 50 then beats 80.
        if (!offer.row->button->IsInteractable() || offer.purchase.price > money ||
            !offer.purchase.PaysBackWithin(paybackSeconds))
            return false;
        return !best.row || offer.purchase.price < best.purchase.price;
    });
}

}  // namespace KestroGames::Autoplay
