/*
 * Answers a trigger contact in two steps, the shared contact effects first and then a bounce of
 * the animator's own transform, with Init supplying the board reference beforehand.
 */
#include "screens/map/buildings/ObstacleView.h"

#include "screens/map/board/MapView.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "screens/map/buildings/MapBallImpact.h"

namespace kvx {

QV_DEFINE_COMPONENT(ObstacleView) {
    QV_BASE(BaseView);
    QV_FIELD(ObstacleAnimator);
    QV_FIELD(HorizontalAddForce);
    QV_FIELD(BounceOnCollision);
    QV_FIELD(MapView);
}

void ObstacleView::Init(::kvx::MapView& mapView) { MapView = &mapView; }

void ObstacleView::OnTriggerEnter2D(engine::GameObject& other) {
    ApplyContactEffects(ViewManager(), HorizontalAddForce, GetTransform().Parent(), other);
    CheckPlayBounceAnimation();
}

void ObstacleView::CheckPlayBounceAnimation() {
    // On a contact, either one missing skips the bounce alone; the contact effects have been
    // applied by then.
    if (ObstacleAnimator && BounceOnCollision) PlayBounce(ObstacleAnimator->GetTransform());
}

void ObstacleView::FlipAnimation(bool flag) {
    if (ObstacleAnimator) ObstacleAnimator->FlipAnimation(flag);
}

}  // namespace kvx
