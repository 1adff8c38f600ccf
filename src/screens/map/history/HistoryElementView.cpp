/*
 * Fills one row of the history list from a stored event. Init picks the icon and text by the
 * event's type, looks up the player and writes the fields; a failure in either lookup hides the
 * row instead. The panel calls Init again on the same row at later openings, so each path sets the
 * row's visibility explicitly.
 */
#include "screens/map/history/HistoryElementView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/Numeric.h"
#include "framework/TextFormat.h"
#include "screens/map/history/HistoryPanelView.h"
#include "rules/TimeManager.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/reveal/RewardIcon.h"

namespace kvx {

QV_DEFINE_COMPONENT(HistoryElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(PlayerIcon);
    QV_FIELD(PlayerNameText);
    QV_FIELD(DescriptionText);
    QV_FIELD(ActionIcon);
    QV_FIELD(ActionTimeText);
}

// The entries are static, so the returned pointer stays valid after the call. An unknown type
// gives null, which Init treats as an empty row.
const HistoryElementView::Look* HistoryElementView::LookOf(int historyType) {
    static constexpr Look kAttacked{"result_icon_attack", "<size=26>{0} </size>attacked your kingdom"};
    static constexpr Look kBlocked{"result_icon_shield", "<size=26>{0} </size>tried to attack your kingdom"};
    static constexpr Look kStole{"result_icon_steal", "<size=26>{0} </size>stole {1} from you"};
    switch (historyType) {
        case HistoryType::AttackSuccess:
        case HistoryType::PendingAttack: return &kAttacked;
        case HistoryType::AttackFail: return &kBlocked;
        case HistoryType::Steal: return &kStole;
        default: return nullptr;
    }
}

std::string HistoryElementView::AgoText(tavro::DateTime now, tavro::DateTime trigger) {
    // Fractions are cut off, not rounded: 59.9 seconds count as 59.
    const std::int64_t seconds = TruncateToInt64((now - trigger).TotalSeconds());
    return Converters::UnitTimerText(seconds, true, 1) + " ago";
}

void HistoryElementView::Init(HistoryPanelView& parent, std::shared_ptr<UserHistory> userHistory) {
    _parent = &parent;
    _userHistory = std::move(userHistory);
    const Look* look = _userHistory ? LookOf(_userHistory->HistoryType()) : nullptr;
    // This check comes before the player lookup, so an unused row is hidden without the warning
    // below.
    if (!look) {
        GetGameObject().SetActive(false);
        return;
    }
    auto rules = UserService();
    _fakePlayer = rules ? rules->GetFakePlayer(_userHistory->PlayerId()) : nullptr;
    if (!_fakePlayer) {
        engine::Log::Warning("history: simulated player {} is not in the configuration; its row is hidden",
                             _userHistory->PlayerId());
        GetGameObject().SetActive(false);
        return;
    }
    // An earlier use may have hidden this row, so it has to be switched on again.
    GetGameObject().SetActive(true);
    auto* views = ViewManager();
    if (views) ShowAtlasSprite(PlayerIcon.Get(), views->IconAtlas, _fakePlayer->Icon);
    if (PlayerNameText) PlayerNameText->SetText(_fakePlayer->Name);
    if (views) ShowAtlasSprite(ActionIcon.Get(), views->UIAtlas, look->icon);
    const std::string coins = FormatGrouped(_userHistory->CoinAmount());
    // Only the theft pattern has a {1}. The coins are passed for every type so that one call
    // serves all three patterns.
    if (DescriptionText) DescriptionText->SetText(FormatComposite(look->description, {_fakePlayer->Name, coins}));
    if (ActionTimeText) {
        const auto& clock = _TimeManager.Get();
        // The age is worked out here only, so it stays as written until the next Init.
        if (clock) ActionTimeText->SetText(AgoText(clock->GetCurrentDateTime(), _userHistory->HistoryTriggerTime()));
    }
}

}  // namespace kvx
