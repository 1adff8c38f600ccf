#pragma once
// A row of a scrolling list that hides its content while it is outside the visible band of its list.
//
// When the row is enabled it looks for its scroll view (UpdateScrollRect: a ScrollRect on the row's
// grandparent, else on its great-grandparent, the usual viewport/content nesting) and starts the
// culling task: at once and then every 0.5 s of real time, the row's first child is shown while the
// row's position in the scroll view's space is less than the scroll view's height from its pivot
// (|y| < height) and hidden otherwise. A row that never finds its scroll view leaves its first child as
// the scene set it. Disabling the row stops its tasks.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/base/BaseUIView.h"

namespace kvx {

class BaseElementView : public BaseUIView {
    QV_COMPONENT(BaseElementView)

public:
    static constexpr double kCullingIntervalSeconds = 0.5;  // real time

    // Finds the scroll view, once; nothing after it has been found.
    void UpdateScrollRect();
    // One culling pass (nothing until the scroll view and the first child are known).
    void UpdateVisibility();

    engine::ScrollRect* ScrollRect() const { return _scrollRect.Get(); }
    bool ShouldShow() const { return _shouldShow; }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::RectTransform> _selfRectTransform;
    engine::Ref<engine::RectTransform> _scrollRectTransform;
    engine::Ref<engine::GameObject> _firstChild;
    bool _shouldShow = false;
};

}  // namespace kvx
