#pragma once
// What the launchers of the map and of the steal share: the shoot arrow's endless sweep over the lower
// half-turn, a ball put to rest at the launcher, and a ball pushed along the arrow.

#include "engine/anim/Sequence.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <memory>

namespace kvx {

// The arrow set to 180 degrees, then four legs of `period` x 0.5 s each taking the shorter way: to 270
// (in-quad), 360 (out-quad), 270 (in-quad) and back to 180 (out-quad), restarting without end, in game
// time. The swing crosses 270 (straight down) fastest and never goes round. Playing from the start.
std::shared_ptr<engine::Sequence> MakeArrowSweep(engine::Transform& arrow, float period);

// `ball` active at world (0, `arrowY`, 0), static so that it rests there, its trail cleared; with
// `resetRotation` also at local rotation 0.
void PlaceBallAtLauncher(engine::GameObject& ball, float arrowY, bool resetRotation);

// `ball` made dynamic and given one force of `force` along the arrow's local angle (the x axis turned
// by it; 0 without an arrow) and the spin `torque`. False (logged) when the ball has no body.
bool PushAlongArrow(engine::GameObject& ball, const engine::Transform* arrow, float force, float torque);

}  // namespace kvx
