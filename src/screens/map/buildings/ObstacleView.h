#pragma once
// An obstacle on a board: a trigger that a ball passes through, nudging whatever enters sideways
// (HorizontalAddForce, once), showing the impact effect and bouncing (with an animator and
// BounceOnCollision). It has no node row and pays nothing; the board may move it along a path.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "ui/Animators.h"
#include "ui/base/BaseView.h"

namespace kvx {

class MapView;

class ObstacleView : public BaseView {
    QV_COMPONENT(ObstacleView)

public:
    engine::Ref<::kvx::ObstacleAnimator> ObstacleAnimator;  // may be absent
    int HorizontalAddForce = 0;
    bool BounceOnCollision = false;
    engine::Ref<::kvx::MapView> MapView;

    virtual void Init(::kvx::MapView& mapView);
    void OnTriggerEnter2D(engine::GameObject& other) override;
    virtual void CheckPlayBounceAnimation();
    // Mirrors the animator when `flag`, unmirrors it otherwise.
    virtual void FlipAnimation(bool flag);
};

}  // namespace kvx
