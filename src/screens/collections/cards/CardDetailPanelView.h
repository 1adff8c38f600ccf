#pragma once
// One card of the player shown large, a popup of the map scene: its picture in its rarity's frame (the
// "_2" frame for the top rarity), its name, its rarity in stars and how many copies the player owns.
// Opened from a card cell and from a card deal of the store; it changes nothing. The popup carries a
// canvas of its own that sorts above the main scene's, so it shows and takes taps over the store.

#include "data/entities/UserCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kvx {

class CardDetailPanelView : public BasePanelView {
    QV_COMPONENT(CardDetailPanelView)

public:
    static constexpr int kTopRarity = 5;
    static constexpr float kStarSpacing = -9;
    static constexpr float kTopRarityStarSpacing = -22;
    static constexpr std::string_view kFrameSprite = "card_frame_detail";
    static constexpr std::string_view kTopRarityFrameSprite = "card_frame_detail_2";

    // Set in the scene.
    engine::Ref<engine::Text> CardNameText;
    engine::Ref<engine::Text> QuantityText;
    engine::Ref<engine::Image> CardFrame;
    engine::Ref<engine::Image> CardIcon;
    engine::Ref<engine::HorizontalLayoutGroup> StarGrid;
    std::vector<engine::Ref<engine::GameObject>> StarList;  // five stars

    // The card shown.
    std::shared_ptr<::kvx::UserCard> UserCard;

    // Shows the popup for `userCard`; a card row without its card is warned of and shows nothing.
    void Init(std::shared_ptr<::kvx::UserCard> userCard);
};

}  // namespace kvx
