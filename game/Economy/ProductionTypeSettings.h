// ProductionTypeSettings: the kinds of production machine and the picture that stands for each kind.
//
// None (0) marks an empty order slot; the others follow in the order stored data and saves use, so the
// numbers never change. Standard library only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace KestroGames {

struct ProductionTypeSettings {
    enum class ProductionType : int {
        None = 0,
        RedApples,
        GreenApples,
        Corn,
        Pineapple,
        Banana,
        Raspberry,
        Eggplant,
        Carrot,
        Wheat,
        Blackberry,
        AmazonDelivery,
    };

    // Names in enumeration order; the names data files and analytics use.
    static constexpr std::array<std::string_view, 12> kTypeNames{
        "None",      "RedApples", "GreenApples", "Corn",  "Pineapple",  "Banana",
        "Raspberry", "Eggplant",  "Carrot",      "Wheat", "Blackberry", "AmazonDelivery"};

    static std::string_view NameOf(ProductionType type);
    // The kind with that name, or nothing for an unknown name.
    static std::optional<ProductionType> TypeNamed(std::string_view name);

    std::string sprite;
    ProductionType type = ProductionType::None;
};

using ProductionType = ProductionTypeSettings::ProductionType;

}  // namespace KestroGames
