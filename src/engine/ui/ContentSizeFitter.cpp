/*
 * Resizes a rect to the preferred size of the layout group beside it by turning that size into a
 * size delta, and leaves the rect alone if the group is missing or disabled.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

QV_DEFINE_COMPONENT(ContentSizeFitter) {
    QV_FIELD(horizontalFit);
    QV_FIELD(verticalFit);
}

void ContentSizeFitter::SetLayoutSize() {
    auto* rect = GetTransform().As<RectTransform>();
    auto* group = GetGameObject().GetComponent<LayoutGroup>();
    if (!rect || !group || !group->IsActiveAndEnabled()) return;
    const Vec2 wanted = group->PreferredSize();
    // Along an axis whose anchors stand apart the size delta adds to the parent's share.
    Vec2 parentSize;
    if (const GameObject* parent = GetGameObject().Parent())
        if (const auto* parentRect = parent->GetTransform().As<RectTransform>()) {
            const engine::Rect r = parentRect->GetRect();
            parentSize = {r.width, r.height};
        }
    const Vec2 share{parentSize.x * (rect->AnchorMax().x - rect->AnchorMin().x),
                     parentSize.y * (rect->AnchorMax().y - rect->AnchorMin().y)};
    Vec2 delta = rect->SizeDelta();
    // With a parent 400 wide, anchors 0 to 1 and 300 wanted, the share is 400 and the delta -100;
    // with both anchors equal the share is 0 and the delta 300.
    if (horizontalFit == FitMode::PreferredSize) delta.x = wanted.x - share.x;
    if (verticalFit == FitMode::PreferredSize) delta.y = wanted.y - share.y;
    if (!(delta == rect->SizeDelta())) rect->SetSizeDelta(delta);
}

}  // namespace engine
