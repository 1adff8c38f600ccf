/*
 * Builds the tween behind a counting number label.
 */
#include "ui/base/GroupedCount.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/core/Ref.h"
#include "framework/TextFormat.h"

namespace kvx {

std::shared_ptr<engine::Tweener> TweenGroupedCount(engine::Text& label, std::int64_t from, std::int64_t to,
                                                   float seconds) {
    engine::Ref<engine::Text> shown(&label);
    // The start is the given `from`, not the label's present text. Going from 1000 to 2000 in 1 s,
    // the label passes 1500 at half time. The setter tests its handle before writing.
    return engine::TweenValue<std::int64_t>(
               label, [from] { return from; },
               [shown](std::int64_t value) {
                   if (shown) shown->SetText(FormatGrouped(value));
               },
               to, seconds)
        ->SetEase(engine::Ease::Linear)
        ->SetUpdate(engine::UpdateType::Unscaled);
}

}  // namespace kvx
