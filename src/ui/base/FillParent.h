#pragma once
// Objects made at run time from templates that cover their parent: the bundle-pack offers and the
// tutorial templates.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace kvx {

// A copy of `original` under `parent` that fills it: its anchored position and both rectangle offsets 0
// (when it is a rect transform) and its local scale 1.
engine::GameObject& InstantiateFilling(const engine::GameObject& original, engine::Transform* parent);

}  // namespace kvx
