/*
 * Fills in a card's picture, frame, stars and new mark, and throws star effects from where its
 * stars stand. Both methods work through pointers the struct borrows, so the widgets must outlive
 * the call.
 */
#include "ui/reveal/CardFace.h"

#include "engine/core/Transform.h"
#include "ui/ViewManager.h"
#include "ui/effects/EarnStarView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/reveal/RewardIcon.h"

#include <string_view>

namespace kvx {

namespace {

constexpr std::string_view kTopRarityFrame = "card_frame_big_2";
constexpr std::string_view kFrame = "card_frame_big";

}  // namespace

void CardFace::Show(ViewManager* views, const Card* card, bool isNew) const {
    // A missing card counts as rarity 0, which picks the plain frame and the normal spacing and
    // turns the stars off.
    const int rarity = card ? card->Rarity : 0;
    if (views && card) ShowAtlasSprite(icon, views->CardAtlas, CardSpriteName(card->CardId));
    if (views) ShowAtlasSprite(frame, views->UIAtlas, rarity == kTopRarity ? kTopRarityFrame : kFrame);
    if (starGrid) starGrid->SetSpacing(rarity == kTopRarity ? kTopRarityStarSpacing : kStarSpacing);
    // Stars past the rarity are switched off as well, so a reused face keeps none from its last
    // card: at rarity 3, entries 0 to 2 are on, 3 and 4 off.
    if (stars)
        for (std::size_t k = 0; k < stars->size(); ++k)
            if (const auto& star = (*stars)[k]) star->SetActive(static_cast<int>(k) < rarity);
    if (newMark) newMark->SetActive(isNew);
}

void CardFace::ThrowStars(ViewManager* views, int rarity) const {
    if (!views || !views->ActiveUIPoolManager || !stars) return;
    engine::Transform* effects = views->GameOverlayView ? views->GameOverlayView->EffectParent.Get() : nullptr;
    for (int k = 0; k < rarity && k < static_cast<int>(stars->size()); ++k) {
        const auto& star = (*stars)[k];
        // An empty entry keeps its turn: at rarity 3 the delays are 0.15, 0.35 and 0.55 s, and a
        // missing second star just leaves a gap.
        if (!star) continue;
        const engine::Transform& at = star->GetTransform();
        const engine::Vec3 point = at.Position() + at.LocalPosition() * 0.01f;
        engine::GameObject* spawned = views->ActiveUIPoolManager->SpawnWorldPos(EarnStarView::kTemplateName, effects, point);
        if (auto* effect = spawned ? spawned->GetComponent<EarnStarView>() : nullptr)
            effect->Init(point, kStarScale, kFirstStarDelay + kStarInterval * static_cast<float>(k), 1);
    }
}

}  // namespace kvx
