#pragma once
// A bumper of the daily-spin board. Its first contact in a ball (a collision with its body or an entry
// into its bounce field, by anything: no name is tested) switches it off for the rest of that ball:
// a multiplier bumper adds its Multiplier to the ball's win multiplier, a bonus bumper takes the next
// bonus reward; both only while the daily-spin panel is there (on the report's board nobody listens and
// the bumper only changes its look). Later contacts in the same ball change nothing. The board resets
// every bumper at its set-up and after each ball.
//
// Looks, from the view manager's map atlas: a multiplier bumper "daily_spin_multiplier_active_" +
// Multiplier, switched off "daily_spin_multiplier_inactive_" + Multiplier; a bonus bumper
// "daily_spin_bonus_active" with the text "daily_spin_bonus_text", switched off "daily_spin_bonus_inactive"
// with "daily_spin_bonus_text_get".

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/base/BaseView.h"

#include <string>
#include <string_view>

namespace kvx {

enum class DailySpinNodeRewardType { Multiplier = 0, Bonus = 1 };

class DailySpinNode : public BaseView {
    QV_COMPONENT(DailySpinNode)

public:
    static constexpr std::string_view kMultiplierActivePrefix = "daily_spin_multiplier_active_";
    static constexpr std::string_view kMultiplierInactivePrefix = "daily_spin_multiplier_inactive_";
    static constexpr std::string_view kBonusActive = "daily_spin_bonus_active";
    static constexpr std::string_view kBonusInactive = "daily_spin_bonus_inactive";
    static constexpr std::string_view kBonusText = "daily_spin_bonus_text";
    static constexpr std::string_view kBonusTextGet = "daily_spin_bonus_text_get";

    // Set in the scene.
    engine::Ref<engine::SpriteRenderer> SpriteRenderer;
    engine::Ref<engine::SpriteRenderer> BonusTextSprite;  // a bonus bumper's; may be absent otherwise
    DailySpinNodeRewardType RewardType = DailySpinNodeRewardType::Multiplier;
    int Multiplier = 2;

    // Active again, with the active look.
    void ResetNode();
    // The first contact since the last reset switches the bumper off and reports it to the panel.
    void CheckEarnReward();
    bool ToggleOn() const { return _toggleOn; }

    // The sprite names of a multiplier bumper of `multiplier`.
    static std::string MultiplierSprite(int multiplier, bool active);

    void OnCollisionEnter2D(engine::GameObject& other) override;
    void OnTriggerEnter2D(engine::GameObject& other) override;

private:
    void ShowLook(bool active);

    bool _toggleOn = false;
};

}  // namespace kvx
