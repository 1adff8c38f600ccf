#pragma once
// The view of the dungeon ball (the component of the ball template "Prefabs/World/Dungeon/DungeonBall"):
// it shows the power-up in force as a buff drawn over the ball, and tells a hit's damage and colour.
//
// Init binds the player's power-up record, subscribes to its stack count (a disposable of this view, so
// a despawn releases it and the next spawn subscribes again) and shows the buff once. The buff follows
// BuffAnimations; after every frame's work it is turned upright again, so it never rolls with the ball.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/Animators.h"
#include "ui/base/BaseView.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kvx {

class UserPowerUp;
enum class PowerUpType : int;

class DungeonBall : public BaseView {
    QV_COMPONENT(DungeonBall)

public:
    engine::Ref<engine::SpriteRenderer> BallSprite;
    engine::Ref<BallBuffAnimator> BallBuff;

    void Init();
    // Shows the buff of the power-up as it stands now (BuffAnimations).
    void OnPowerUpChanged();
    // The damage of one hit: the stack count + 1 (1 to 3); 1 without a power-up record.
    int GetStackCount() const;
    // The ball colour: 0 none, 1 to 3.
    int GetReferenceId() const;

    // What the buff plays for a power-up while it shows `current` (empty before anything played): no
    // name, nothing changes; one name, that animation looping at once; two names, the first once and
    // the second looping after it.
    //   DoubleDamage, stack 2: from "Loop" "TransitionIn2" then "Loop2", else "Loop2";
    //   DoubleDamage, stack 1: from "None" "TransitionIn" then "Loop", else "Loop";
    //   DoubleDamage, stack 0: from "Loop" "TransitionOut" then "None", from "Loop2" "TransitionOut2" then
    //   "None", else "None";
    //   Color, stack 1 or more, reference 1 to 3: unless it loops that colour already,
    //   "ColorTransitionIn<r>" then "ColorLoop<r>";
    //   Color, stack 0 or less: from "ColorTransitionIn<r>" or "ColorLoop<r>" (tested for r = 1, 2, 3)
    //   "ColorTransitionOut<r>" then "None".
    // Anything else (type None, another stack or reference, no colour shown) changes nothing.
    static std::vector<std::string_view> BuffAnimations(PowerUpType type, int stackCount, int referenceId,
                                                        std::string_view current);

    void LateUpdate() override;

private:
    std::shared_ptr<UserPowerUp> _userPowerUp;
};

}  // namespace kvx
