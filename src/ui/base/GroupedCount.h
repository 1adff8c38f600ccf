#pragma once
// A number label that counts up (or down) to a new value: the balances of the HUDs.

#include "engine/anim/Tween.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>

namespace kvx {

// `label` counting linearly from `from` to `to` over `seconds` of real time, every step written with
// thousands separators and no decimals; bound to the label's life. Real time, so a balance changed under
// a panel that stops game time (a purchase, a reveal) shows its new value behind that panel.
std::shared_ptr<engine::Tweener> TweenGroupedCount(engine::Text& label, std::int64_t from, std::int64_t to,
                                                   float seconds);

}  // namespace kvx
