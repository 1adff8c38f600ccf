#pragma once
// The face of a card as the reveals show it, and the stars a new card sends to the star counter.
//
// Show: the picture "card_" + its id (card atlas), the frame "card_frame_big" ("card_frame_big_2" for
// rarity 5, UI atlas), as many of the five stars as its rarity (spaced -6, or -16 for rarity 5), and the
// "new" mark exactly for a first copy. Without a card no picture is set and no star shows.
//
// ThrowStars: one star per rarity point from the UI pool of the loaded mode ("EarnStarView"), under the
// overlay's effect parent, at star k's world position + its local position / 100, with scale 0.65 and a
// delay of 0.15 + 0.2 k seconds, flying to the star counter. Without a UI pool (no mode scene loaded)
// nothing is thrown.

#include "data/entities/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

#include <vector>

namespace kvx {

class ViewManager;

struct CardFace {
    static constexpr int kTopRarity = 5;
    static constexpr float kStarSpacing = -6;
    static constexpr float kTopRarityStarSpacing = -16;
    // The thrown stars: their scale, and real-time seconds.
    static constexpr float kStarScale = 0.65f;
    static constexpr float kFirstStarDelay = 0.15f;
    static constexpr float kStarInterval = 0.2f;

    // Each may be null.
    engine::Image* icon = nullptr;
    engine::Image* frame = nullptr;
    engine::HorizontalLayoutGroup* starGrid = nullptr;
    const std::vector<engine::Ref<engine::GameObject>>* stars = nullptr;
    engine::GameObject* newMark = nullptr;

    void Show(ViewManager* views, const Card* card, bool isNew) const;
    // The first `rarity` stars (at most those there are) thrown.
    void ThrowStars(ViewManager* views, int rarity) const;
};

}  // namespace kvx
