#pragma once
// One reward tile of the chest panel (EarnChestPanelView), made from the panel's tile template: a card
// that lies face down until it turns over, or a gem or food amount that shows when it turns.
//
// - Init(earnCardInfo): a card tile. Its face (CardFace.h: picture, frame, stars, and the NEW badge of a
//   first copy) with the five stars put back under StarGrid in list order; the face flattened to scale
//   x 0 and the back shown at scale 1.
// - Init(type, amount): a currency tile ("Gem" or "Food"): the icon "reward_" + the type in lower case
//   (UI atlas) and the amount written by ViewManager.UpdateRewardText, kept hidden until the tile turns.
// - PlayRevealAnimation turns the tile over on real time: a card's back flattens to x 0 in 0.15 s, then
//   its face opens to x 1 in 0.15 s and a new card throws one star per rarity point to the star counter
//   (CardFace.h); a currency amount shows at (0, -65) and rises to y -55 in 0.4 s.
//
// A later Init stops what the tile's last turn left running.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "rules/InfoRecords.h"
#include "screens/collections/chests/RevealTweens.h"
#include "ui/base/BaseElementView.h"
#include "ui/reveal/CardFace.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace kvx {

class EarnChestElementView : public BaseElementView {
    QV_COMPONENT(EarnChestElementView)

public:
    // Real-time seconds and canvas units.
    static constexpr std::size_t kStarCount = 5;
    static constexpr float kFlipSeconds = 0.15f;  // each half of a card's turn
    static constexpr float kAmountStartY = -65;
    static constexpr float kAmountY = -55;
    static constexpr float kAmountSeconds = 0.4f;

    // The card of the tile; a currency tile keeps the one it had.
    std::shared_ptr<::kvx::Card> Card;

    // Set on the template.
    engine::Ref<engine::GameObject> CardContainer;
    engine::Ref<engine::GameObject> CardFront;
    engine::Ref<engine::Image> CardIcon;
    engine::Ref<engine::Image> CardFrame;
    engine::Ref<engine::Image> CardBack;
    engine::Ref<engine::HorizontalLayoutGroup> StarGrid;
    std::vector<engine::Ref<engine::GameObject>> StarList;
    engine::Ref<engine::GameObject> NewContainer;
    engine::Ref<engine::GameObject> CurrencyContainer;
    engine::Ref<engine::Image> CurrencyIcon;
    engine::Ref<engine::Text> CurrencyText;

    void Init(const EarnCardInfo& earnCardInfo);
    void Init(std::string_view rewardCurrencyType, int rewardAmount);
    void PlayRevealAnimation();

    bool IsNew() const { return _isNew; }

private:
    CardFace Face() const;
    void OpenFront();

    bool _isNew = false;
    RevealTweens _tweens;
};

}  // namespace kvx
