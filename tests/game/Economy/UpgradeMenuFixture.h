// UpgradeMenuFixture: a small course for the upgrade menu — three machine groups (apples, corn, parcels),
// the wallet, the open button with its marker, the notice, the highlighter and a list whose template row
// has a buy button and a price; the catalogue is given by each test.
#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/Service.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Economy/ProductionManager.h"
#include "game/Economy/UpgradeManager.h"
#include "game/Economy/UpgradeMenu.h"
#include "game/Economy/UpgradeMenuElement.h"
#include "game/Economy/UpgradeStore.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/HighlightButton.h"
#include "support/EngineTest.h"

namespace KestroGames::testing {

// One catalogue entry in short form. What the value means depends on the type: a production speed
// for MoreSpeed, otherwise a profit multiplier.
struct OptionSpec {
    UpgradeType type;
    ProductionType kind;
    float price;
    float value;
};

// A test calls Build before it uses the pointers below, and calls it again after a Restart,
// because Build creates a new course and sets them anew.
class UpgradeMenuFixture : public ty::testing::EngineTest {
  protected:
    static constexpr float kDeltaY = 100.0f;
    // Place of the top row. Row i belongs at -50 - 100 * i, so the third one sits at -250.
    static constexpr ty::Vec3 kFirstRow{0.0f, -50.0f, 0.0f};

    void AddSystems(ty::Engine& engine) override {
        // Registers the local analytics as the engine's analytics service and keeps a pointer to
        // it, so that DesignIds can read back what a purchase reported.
        analytics_ = &engine.AddSystem<ty::ServiceHub>().Emplace<ty::Analytics, ty::LocalAnalytics>();
    }

    // Builds the course, wakes it, spawns the rows. `store` keeps purchases on `courseLevel` when asked.
    UpgradeMenu& Build(const std::vector<OptionSpec>& options, float money, bool keep = false,
                       int courseLevel = 0, std::vector<bool> upgraded = {}) {
        // Recording is switched on before the course exists, so that reports made during the test
        // reach the events file.
        analytics_->Start();
        analytics_->SetSending(true);
        ty::SceneObject& root = ty::SceneObject::Create("Course");
        // The course stays inactive while its parts are added and wired, and is activated once the
        // pointers between them are set.
        root.SetActive(false);
        ty::Transform& r = root.GetTransform();

        ty::SceneObject& wallet = ty::SceneObject::Create("Player", &r);
        player = &wallet.Add<Player>();
        player->money = money;

        ty::SceneObject& machinesObject = ty::SceneObject::Create("Production", &r);
        machines = &machinesObject.Add<ProductionManager>();
        // Kinds and cycles are matched by index: apples every 5 s, corn every 6 s, parcels every 8
        // s. Base earnings rise in the same order as 5, 10 and 15.
        const ProductionType kinds[] = {ProductionType::RedApples, ProductionType::Corn,
                                        ProductionType::AmazonDelivery};
        const float cycles[] = {5.0f, 6.0f, 8.0f};
        for (int g = 0; g < 3; ++g) {
            Unlockable group;
            group.productionSettings.productionType = kinds[g];
            group.productionSettings.spawnTime = cycles[g];
            group.productionSettings.baseEarnings = 5.0f * float(g + 1);
            group.productionSettings.maxLevel = 100;
            group.productionSettings.newMachineAfterLevel = 5;
            group.production.resize(2);
            machines->unlockables.push_back(group);
        }
        // Runs after the three groups are in the list, since it has to set up their machines.
        machines->SetUp();

        ty::SceneObject& holder = ty::SceneObject::Create("Upgrades", &r);
        auto& manager = holder.Add<UpgradeManager>();
        manager.player = player;
        manager.productionManager = machines;
        menu = &holder.Add<UpgradeMenu>();
        menu->upgrademanager = &manager;
        menu->player = player;
        menu->deltaY = kDeltaY;
        for (const OptionSpec& s : options) {
            // The value goes into the one field that fits the type. The other number keeps its
            // default.
            ScriptableUpgradeOption o;
            o.type = s.type;
            o.productionType = s.kind;
            o.price = s.price;
            (s.type == UpgradeType::MoreSpeed ? o.newProductionSpeed : o.profitMultiplier) = s.value;
            menu->upgrades.push_back(o);
        }
        menu->upgraded = std::move(upgraded);
        // The shared pointer keeps the store alive and the raw one is what the menu is given, so
        // both are set together. Without keep, purchases are not carried over to the next Build.
        if (keep) {
            menu->ownedStore = std::make_shared<UpgradeStore>(ty::Settings(), courseLevel);
            menu->store = menu->ownedStore.get();
        }
        // The course level is read from the settings, so it has to be there before the course
        // wakes. It decides whether the open button appears at once or waits for an affordable
        // upgrade.
        ty::Settings().SetInt(Player::levelkey, courseLevel);

        // Unlike the marker and the notice, the open button isn't switched off here. Tests that
        // find it hidden after the first frame thereby check that the menu hides it.
        openButton = &ty::SceneObject::Create("Open", &r);
        marker = &ty::SceneObject::Create("Marker", &openButton->GetTransform());
        marker->SetActive(false);
        notice = &ty::SceneObject::Create("Notice", &r);
        notice->SetActive(false);
        ty::SceneObject& panel = ty::SceneObject::Create("Menu", &r);
        menu->openMenuButton = openButton;
        menu->upgradeAvailable = marker;
        menu->allUpgradesBought = notice;
        menu->menu = &panel;

        ty::SceneObject& list = ty::SceneObject::Create("Rows", &panel.GetTransform());
        content = &list.Add<ty::UiRect>();
        // The height starts at 0, so a height still at 0 later means that the menu never resized
        // the list.
        content->Configure(ty::Vec2(0.0f, 1.0f), ty::Vec2(0.0f, 1.0f), ty::Vec2(0.5f, 1.0f), ty::Vec2(0.0f),
                           ty::Vec2(800.0f, 0.0f));
        ty::SceneObject& row = ty::SceneObject::Create("Row", &list.GetTransform());
        // The template stays hidden and isn't counted among the menu's items; the visible rows are
        // spawned from it.
        row.SetActive(false);
        auto& rect = row.Add<ty::UiRect>();
        // The template carries the first row's position, from which the tests work out the places
        // of the spawned rows.
        rect.Configure(ty::Vec2(0.5f, 1.0f), ty::Vec2(0.5f, 1.0f), ty::Vec2(0.5f), ty::Vec2(kFirstRow),
                       ty::Vec2(700.0f, 90.0f));
        auto& element = row.Add<UpgradeMenuElement>();
        element.rectTransform = &rect;
        ty::SceneObject& buy = ty::SceneObject::Create("Buy", &row.GetTransform());
        buy.Add<ty::UiRect>();
        element.button = &buy.Add<ty::Button>();
        ty::SceneObject& price = ty::SceneObject::Create("Price", &row.GetTransform());
        price.Add<ty::UiRect>();
        element.priceText = &price.Add<ty::TextLabel>();
        menu->contentHolder = content;
        menu->itemPrefab = &element;

        // The highlighter stands outside the course. Its pointer starts hidden, so a visible
        // pointer means that a highlight was asked for.
        ty::SceneObject& highlighter = ty::SceneObject::Create("Highlighter");
        pointer = &ty::SceneObject::Create("Pointer", &highlighter.GetTransform());
        pointer->SetActive(false);
        highlighter.Add<HighlightButton>().highlight = pointer;

        root.SetActive(true);
        // Purchases are restored before the rows are spawned, because an entry that is already
        // bought must not get a row.
        menu->RestorePurchases();
        menu->SpawnUpgrades();
        return *menu;
    }

    float ContentHeight() const { return content->Size().y; }
    // The index is the position among the rows still in the list, not in the catalogue: once row 0
    // is bought, the next row answers to 0. A position past the end throws.
    UpgradeMenuElement& Row(size_t i) { return *menu->items.at(i).Get(); }
    void Tap(size_t row) { Row(row).button->Click(); }
    // Design events recorded so far ("MoreSpeedCorn:3000").
    std::vector<std::string> DesignIds() {
        // Flushing first makes sure that events still held in memory are in the file before it is
        // read.
        analytics_->Flush();
        std::vector<std::string> ids;
        std::ifstream in(analytics_->File());
        std::string line;
        while (std::getline(in, line)) {
            // Parsing with exceptions off turns a malformed line into a discarded value, which is
            // not an object and so is skipped.
            const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_object() && e.value("kind", "") == "design")
                ids.push_back(e.value("id", ""));
        }
        return ids;
    }

    // None of these pointers own what they point to.
    ty::LocalAnalytics* analytics_ = nullptr;
    Player* player = nullptr;
    ProductionManager* machines = nullptr;
    UpgradeMenu* menu = nullptr;
    ty::UiRect* content = nullptr;
    ty::SceneObject* openButton = nullptr;
    ty::SceneObject* marker = nullptr;
    ty::SceneObject* notice = nullptr;
    ty::SceneObject* pointer = nullptr;
};

}  // namespace KestroGames::testing
