/*
 * Shows the player's power-up as an animation on the ball and reports its strength. Init finds the
 * shared power-up and subscribes to its stack count; each change leads through OnPowerUpChanged to
 * BuffAnimations, which chooses the next animations from the new state and the one now playing.
 */
#include "screens/dungeons/DungeonBall.h"

#include "data/entities/UserPowerUp.h"
#include "engine/core/Transform.h"
#include "framework/Constants.h"
#include "framework/PropertyWeakSubscription.h"
#include "rules/UserService.h"

#include <array>
#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(DungeonBall) {
    QV_BASE(BaseView);
    QV_FIELD(BallSprite);
    QV_FIELD(BallBuff);
}

namespace {

using Names = BallBuffAnimationType;

struct ColorNames {
    std::string_view transitionIn, loop, transitionOut;
};
constexpr std::array<ColorNames, 3> kColors{{
    {Names::ColorTransitionIn1, Names::ColorLoop1, Names::ColorTransitionOut1},
    {Names::ColorTransitionIn2, Names::ColorLoop2, Names::ColorTransitionOut2},
    {Names::ColorTransitionIn3, Names::ColorLoop3, Names::ColorTransitionOut3},
}};

}  // namespace

// The size of the result tells the caller what to do: empty leaves the current animation alone,
// one name loops, and two names play the first once and then loop the second. From Loop, a second
// DoubleDamage stack gives TransitionIn2 and then Loop2.
std::vector<std::string_view> DungeonBall::BuffAnimations(PowerUpType type, int stackCount, int referenceId,
                                                          std::string_view current) {
    if (type == PowerUpType::DoubleDamage) {
        switch (stackCount) {
            case 2:
                if (current == Names::Loop) return {Names::TransitionIn2, Names::Loop2};
                return {Names::Loop2};
            case 1:
                if (current == Names::None) return {Names::TransitionIn, Names::Loop};
                return {Names::Loop};
            case 0:
                if (current == Names::Loop) return {Names::TransitionOut, Names::None};
                if (current == Names::Loop2) return {Names::TransitionOut2, Names::None};
                return {Names::None};
            default:
                return {};
        }
    }
    if (type == PowerUpType::Color) {
        if (stackCount >= 1) {
            // Reference ids count from 1, so id 2 uses kColors[1]; ids outside the table change
            // nothing.
            if (referenceId < 1 || referenceId > static_cast<int>(kColors.size())) return {};
            const ColorNames& color = kColors[static_cast<std::size_t>(referenceId - 1)];
            // The same colour picked up again keeps its loop running instead of replaying the
            // entry.
            if (current == color.loop) return {};
            return {color.transitionIn, color.loop};
        }
        // With no stack left, the colour to fade out is found from the current animation. A fade
        // already under way matches nothing and is left to finish.
        for (const ColorNames& color : kColors)
            if (current == color.transitionIn || current == color.loop) return {color.transitionOut, Names::None};
    }
    return {};
}

void DungeonBall::Init() {
    auto rules = UserService();
    _userPowerUp = rules ? rules->UserPowerUp : nullptr;
    if (_userPowerUp)
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userPowerUp, UserPowerUp::StackCountProperty,
                                                                 [this] { OnPowerUpChanged(); }));
    // Shows the state that already exists, without waiting for the first change.
    OnPowerUpChanged();
}

void DungeonBall::OnPowerUpChanged() {
    if (!BallBuff || !_userPowerUp) return;
    const std::string current = BallBuff->CurrentAnimation.value_or("");
    const auto names = BuffAnimations(_userPowerUp->PowerUpType(), _userPowerUp->StackCount(),
                                      _userPowerUp->ReferenceId(), current);
    if (names.size() == 1) {
        BallBuff->PlayAnimation(names[0], true);
    } else if (names.size() == 2) {
        BallBuff->PlayAnimation(names[0], false);
        BallBuff->AppendAnimation(names[1], true);
    }
}

// The added 1 is the ball itself: no power-up gives 1, two stacks give 3.
int DungeonBall::GetStackCount() const { return (_userPowerUp ? _userPowerUp->StackCount() : 0) + 1; }

int DungeonBall::GetReferenceId() const { return _userPowerUp ? _userPowerUp->ReferenceId() : 0; }

void DungeonBall::LateUpdate() {
    // Undoes any turn taken over from the ball in this frame, so the effect stays upright.
    if (BallBuff) BallBuff->GetTransform().SetEulerAngles({0, 0, 0});
}

}  // namespace kvx
