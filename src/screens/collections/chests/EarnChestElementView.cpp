/*
 * Shows one reward as a card or as a currency amount and animates its turn. An Init puts the tile
 * in its unturned state, and PlayRevealAnimation then picks the matching animation from the
 * container that Init left active. The tile is reused, so an Init must come before each reveal to
 * undo what the last one changed. The tweens of a turn are collected in one holder so that the
 * next Init can stop them together.
 */
#include "screens/collections/chests/EarnChestElementView.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/ui/RectTransform.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/reveal/RewardIcon.h"

namespace kvx {

QV_DEFINE_COMPONENT(EarnChestElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(CardContainer);
    QV_FIELD(CardFront);
    QV_FIELD(CardIcon);
    QV_FIELD(CardFrame);
    QV_FIELD(CardBack);
    QV_FIELD(StarGrid);
    QV_FIELD(StarList);
    QV_FIELD(NewContainer);
    QV_FIELD(CurrencyContainer);
    QV_FIELD(CurrencyIcon);
    QV_FIELD(CurrencyText);
}

CardFace EarnChestElementView::Face() const {
    return {CardIcon.Get(), CardFrame.Get(), StarGrid.Get(), &StarList, NewContainer.Get()};
}

void EarnChestElementView::Init(const EarnCardInfo& earnCardInfo) {
    // Stopped before the scales are reset: a flip still running would go on writing the old card's
    // scale over them.
    _tweens.KillAll();
    SetShown(CardContainer, true);
    SetShown(CurrencyContainer, false);
    Card = earnCardInfo.Card;
    _isNew = earnCardInfo.IsNew;
    if (Card && StarGrid)
        for (const auto& star : StarList)
            if (star) star->GetTransform().SetParent(&StarGrid->GetTransform(), false);
    Face().Show(ViewManager(), Card.get(), _isNew);
    // At x scale 0 the face has no width, so it stays out of sight while active, and OpenFront
    // only has to scale it back.
    if (CardFront) CardFront->GetTransform().SetLocalScale({0, 1, 1});
    if (CardBack) {
        CardBack->GetGameObject().SetActive(true);
        CardBack->GetTransform().SetLocalScale({1, 1, 1});
    }
}

void EarnChestElementView::Init(std::string_view rewardCurrencyType, int rewardAmount) {
    _tweens.KillAll();
    SetShown(CardContainer, false);
    SetShown(CurrencyContainer, true);
    _isNew = false;
    auto* views = ViewManager();
    if (views) ShowAtlasSprite(CurrencyIcon.Get(), views->UIAtlas, RewardSpriteName(rewardCurrencyType));
    if (CurrencyText) {
        if (views) views->UpdateRewardText(*CurrencyText, rewardCurrencyType, rewardAmount, true);
        // Only the amount is hidden; the container with the icon is on, so the kind of currency
        // can be seen before the turn.
        CurrencyText->GetGameObject().SetActive(false);
    }
}

void EarnChestElementView::PlayRevealAnimation() {
    // The container's own active flag is what tells a card tile from a currency tile here; there
    // is no separate field for it.
    if (CardContainer && CardContainer->ActiveSelf()) {
        if (!CardBack) {
            OpenFront();
            return;
        }
        // The face opens from the completion of this tween, so the two halves never overlap: 0.15
        // + 0.15 = 0.3 s in all.
        _tweens.Add(engine::TweenScaleX(CardBack->GetTransform(), 0, kFlipSeconds))
            ->SetUpdate(engine::UpdateType::Unscaled)
            ->OnComplete([this] { OpenFront(); });
        return;
    }
    if (!CurrencyText) return;
    CurrencyText->GetGameObject().SetActive(true);
    if (auto* amount = CurrencyText->GetTransform().As<engine::RectTransform>()) {
        amount->SetAnchoredPosition({0, kAmountStartY});
        _tweens.Add(engine::TweenAnchorPosY(*amount, kAmountY, kAmountSeconds))->SetUpdate(engine::UpdateType::Unscaled);
    }
}

void EarnChestElementView::OpenFront() {
    if (CardFront)
        _tweens.Add(engine::TweenScaleX(CardFront->GetTransform(), 1, kFlipSeconds))->SetUpdate(engine::UpdateType::Unscaled);
    if (_isNew && Card) Face().ThrowStars(ViewManager(), Card->Rarity);
}

}  // namespace kvx
