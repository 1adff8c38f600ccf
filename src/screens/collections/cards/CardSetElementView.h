#pragma once
// One card cell of the card-set panel: the card's picture in its rarity's frame with its stars, and the
// copies held ("x" + quantity). A card never obtained (or no card: a cell beyond the set) shows the empty
// look; a card whose every copy went into a set reward stays, grey and without its badge. A tap opens the
// card detail.

#include "data/entities/UserCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/base/BaseElementView.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace kvx {

class CardSetElementView : public BaseElementView {
    QV_COMPONENT(CardSetElementView)

public:
    static constexpr std::size_t kStarCount = 5;
    static constexpr int kTopRarity = 5;
    static constexpr float kStarSpacing = -3;
    static constexpr float kStarBgSpacing = -7;
    static constexpr float kTopRarityStarSpacing = -8;
    static constexpr float kTopRarityStarBgSpacing = -12;
    static constexpr std::string_view kFrameSprite = "card_frame_small";
    static constexpr std::string_view kTopRarityFrameSprite = "card_frame_small_2";
    static constexpr engine::Color kSpentTint{0.5f, 0.5f, 0.5f, 1};

    // The card shown; null for the empty look.
    std::shared_ptr<::kvx::UserCard> UserCard;

    // Set in the cell template.
    engine::Ref<engine::GameObject> CardContainer;
    engine::Ref<engine::GameObject> NoCardContainer;
    engine::Ref<engine::Image> CardIcon;
    engine::Ref<engine::Image> CardFrame;
    engine::Ref<engine::GameObject> QuantityContainer;
    engine::Ref<engine::Text> QuantityText;
    engine::Ref<engine::HorizontalLayoutGroup> StarBgGrid;
    std::vector<engine::Ref<engine::GameObject>> StarBgList;  // five star backgrounds
    engine::Ref<engine::HorizontalLayoutGroup> StarGrid;
    std::vector<engine::Ref<engine::GameObject>> StarList;  // five stars

    // Fills the cell from `userCard` (null: the empty look).
    void Init(std::shared_ptr<::kvx::UserCard> userCard);
    // "SFX_button_general", then the card detail of the cell's card.
    void OnCardButtonClick();
};

}  // namespace kvx
