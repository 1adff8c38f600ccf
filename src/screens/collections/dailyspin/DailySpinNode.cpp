/*
 * Turns contacts into rewards, once per ball. Both physics callbacks lead to CheckEarnReward,
 * which sets _toggleOn, redraws the bumper and passes its reward to the panel. ResetNode, called
 * by the board, clears the flag and so arms the bumper again.
 */
#include "screens/collections/dailyspin/DailySpinNode.h"

#include "engine/render/Atlas.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"
#include "ui/ViewManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(DailySpinNode) {
    QV_BASE(BaseView);
    QV_FIELD(SpriteRenderer);
    QV_FIELD(BonusTextSprite);
    QV_FIELD(RewardType);
    QV_FIELD(Multiplier);
}

namespace {

void SetSpriteOf(engine::Ref<engine::SpriteRenderer>& renderer, const engine::Atlas* atlas, const std::string& sprite) {
    if (!renderer) return;
    // The name is recorded even without an atlas; the picture then stays as it was.
    renderer->spriteName = sprite;
    if (atlas) renderer->SetSprite(atlas->GetSprite(sprite));
}

}  // namespace

std::string DailySpinNode::MultiplierSprite(int multiplier, bool active) {
    // For 3 and active this gives "daily_spin_multiplier_active_3".
    return std::string(active ? kMultiplierActivePrefix : kMultiplierInactivePrefix) + std::to_string(multiplier);
}

void DailySpinNode::ShowLook(bool active) {
    auto* views = ViewManager();
    const engine::Atlas* atlas = views ? views->MapAtlas.Get() : nullptr;
    if (RewardType == DailySpinNodeRewardType::Bonus) {
        SetSpriteOf(SpriteRenderer, atlas, std::string(active ? kBonusActive : kBonusInactive));
        SetSpriteOf(BonusTextSprite, atlas, std::string(active ? kBonusText : kBonusTextGet));
    } else {
        SetSpriteOf(SpriteRenderer, atlas, MultiplierSprite(Multiplier, active));
    }
}

void DailySpinNode::ResetNode() {
    _toggleOn = false;
    ShowLook(true);
}

void DailySpinNode::CheckEarnReward() {
    if (_toggleOn) return;
    // Set before the panel is told, so a ball that touches both the body and the bounce field is
    // rewarded once.
    _toggleOn = true;
    ShowLook(false);
    auto* views = ViewManager();
    DailySpinPanelView* panel = views ? views->DailySpinPanelView.Get() : nullptr;
    if (!panel) return;
    if (RewardType == DailySpinNodeRewardType::Bonus)
        panel->UpdateHasBonusReward();
    else
        panel->UpdateMultiplier(Multiplier);
}

void DailySpinNode::OnCollisionEnter2D(engine::GameObject&) { CheckEarnReward(); }

void DailySpinNode::OnTriggerEnter2D(engine::GameObject&) { CheckEarnReward(); }

}  // namespace kvx
