/*
 * Switches a list row's first child on and off by the row's distance from its scroll view.
 * Enabling the row resolves and caches the references, then starts a task that repeats the
 * visibility pass until the row is disabled or destroyed.
 */
#include "ui/base/BaseElementView.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"

#include <cmath>

namespace kvx {

QV_DEFINE_COMPONENT(BaseElementView) { QV_BASE(BaseUIView); }

namespace {

// The row is held by a handle that empties when the row is destroyed, which ends the loop.
engine::Task CullRow(engine::Ref<BaseElementView> row) {
    while (row) {
        row->UpdateVisibility();
        co_await engine::WaitRealtime(BaseElementView::kCullingIntervalSeconds);
    }
}

engine::ScrollRect* ScrollRectOf(const engine::GameObject* object) {
    return object ? object->GetComponent<engine::ScrollRect>() : nullptr;
}

}  // namespace

void BaseElementView::UpdateScrollRect() {
    if (_scrollRect) return;
    _selfRectTransform = dynamic_cast<engine::RectTransform*>(&GetTransform());
    const engine::GameObject* parent = GetGameObject().Parent();
    const engine::GameObject* grandparent = parent ? parent->Parent() : nullptr;
    engine::ScrollRect* found = ScrollRectOf(grandparent);
    if (!found) found = ScrollRectOf(grandparent ? grandparent->Parent() : nullptr);
    // Nothing is cached on failure, so the next enabling searches again.
    if (!found) return;
    _scrollRect = found;
    _scrollRectTransform = dynamic_cast<engine::RectTransform*>(&found->GetTransform());
    const auto& children = GetGameObject().Children();
    _firstChild = children.empty() ? nullptr : children.front().get();
}

void BaseElementView::UpdateVisibility() {
    if (!_scrollRect || !_scrollRectTransform || !_firstChild) return;
    engine::Vec3 local = _scrollRectTransform->InverseTransformPoint(GetTransform().Position());
    // With a height of 800, a row at y = -799 is shown and one at 800 is hidden.
    _shouldShow = std::fabs(local.y) < _scrollRectTransform->GetRect().height;
    // The flag is compared first so that an unchanged child is not set again on every pass.
    if (_firstChild->ActiveSelf() != _shouldShow) _firstChild->SetActive(_shouldShow);
}

void BaseElementView::OnEnable() {
    UpdateScrollRect();
    StartTask(CullRow(this));
}

void BaseElementView::OnDisable() { StopAllTasks(); }

}  // namespace kvx
