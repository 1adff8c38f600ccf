/*
 * Fills one revenge row from a player id and turns a press on it into a new attack on that player.
 * A press does nothing until Init has succeeded, because the handler needs the panel and the
 * player that Init stores. The rows share the panel's BeginLeave, so one press at most gets
 * through per visit.
 */
#include "screens/map/attack/RevengeElementView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/map/attack/AttackPanelView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(RevengeElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(PlayerIcon);
    QV_FIELD(PlayerNameText);
    QV_FIELD(SelectButtonText);
    QV_METHOD(OnSelectButtonClick);
}

bool RevengeElementView::Init(AttackPanelView& parent, int playerId, int attackQueuePlayerId) {
    _parent = &parent;
    auto rules = UserService();
    FakePlayer = rules ? rules->GetFakePlayer(playerId) : nullptr;
    if (!FakePlayer) {
        engine::Log::Warning("revenge list: simulated player {} is not in the configuration; no row for it", playerId);
        GetGameObject().SetActive(false);
        return false;
    }
    if (auto* views = ViewManager()) ShowAtlasSprite(PlayerIcon.Get(), views->IconAtlas, FakePlayer->Icon);
    if (PlayerNameText) PlayerNameText->SetText(FakePlayer->Name);
    if (SelectButtonText) SelectButtonText->SetText(playerId == attackQueuePlayerId ? kRandomText : kRevengeText);
    return true;
}

void RevengeElementView::OnSelectButtonClick() {
    // BeginLeave is tested last because it uses up the visit's one way out; a row without a player
    // must not take it.
    if (!_parent || !FakePlayer || !_parent->BeginLeave()) return;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    _parent->Close();
    // The target is stored first, so it is already in place when the attack map closes.
    if (auto rules = UserService()) rules->UpdateTargetAttackPlayerId(FakePlayer->PlayerId);
    if (auto* views = ViewManager()) views->CloseAttackMap(true);
}

}  // namespace kvx
