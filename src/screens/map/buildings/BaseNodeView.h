#pragma once
// The base of every building view on a map board. It binds the view to one node row (the player's own,
// or a steal target's copy), keeps the building's skeletal look in step with the node's level and repair
// state, receives every contact of a ball, applies the effects all buildings share (the building's
// sideways push, the impact effect, "SFX_node_hit") and hands the contact to one of three handlers:
//
//   board mode       | needs repair | ball                        | handler
//   Normal or Report | yes          | any                         | none
//   Normal or Report | no           | "MapBall"                   | HandleNormalCollision
//   Normal or Report | no           | "FrenzyBall", not "MapBall" | HandleFrenzyCollision
//   Normal or Report | no           | any other ball name         | none
//   Steal            | either       | any                         | HandleStealCollision
//
// Objects whose names do not contain "Ball" are ignored before anything happens. The building kinds
// override the handlers and the look. A frenzy contact pops a coin ("EarnCoinView") over the map
// screen's slot effects, a steal contact that counts pops one ("EarnCoin2View") beside the steal panel;
// an upgrade sends a star ("EarnStarView", from the first view of the node only) to the map screen's
// star icon, whose arrival shows the star earned. The bounce and the move animations run in game time;
// the upgrade/repair sequence (2.1 s) runs in real time.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/physics/PointEffector2D.h"
#include "ui/Animators.h"
#include "ui/UiTypes.h"
#include "ui/base/BaseView.h"

#include <memory>
#include <string>
#include <string_view>

namespace kvx {

class MapView;
class UserNode;

class BaseNodeView : public BaseView {
    QV_COMPONENT(BaseNodeView)

public:
    static constexpr std::string_view kHitSound = "SFX_node_hit";
    static constexpr std::string_view kUpgradeSound = "SFX_upgrade_node";
    static constexpr std::string_view kNodeActionTemplate = "NodeActionView";
    // Steal runs: buildings that carry no share of the steal, and those stolen from.
    static constexpr engine::Color kStolenColor{0.25f, 0.25f, 0.25f, 1};
    // The bounce: scale and seconds of game time of each half.
    static constexpr float kBounceScale = 1.08f;
    static constexpr float kBounceSeconds = 0.075f;
    // The upgrade/repair sequence, seconds of real time.
    static constexpr float kActionScaleSeconds = 0.2f;
    static constexpr double kActionEffectSeconds = 1.1;
    static constexpr double kActionSettleSeconds = 1.0;
    // The upgrade star: 0.5 above the star spot, at three quarters of its size.
    static constexpr engine::Vec3 kEarnStarLift{0, 0.5f, 0};
    static constexpr float kEarnStarScale = 0.75f;

    // Set in the scene.
    int NodeId = 0;
    engine::Ref<::kvx::NodeAnimator> NodeAnimator;
    // The bumper field; the one on the view's own object when not set. May be absent.
    engine::Ref<engine::PointEffector2D> PointEffector;
    engine::Ref<engine::Transform> EarnEffectSpot;
    engine::Ref<engine::Transform> EarnStarSpot;
    // The coins a steal can take from the building: shown on the steal board while the building carries
    // a share of the steal and has not been hit. May be absent.
    engine::Ref<engine::GameObject> StealCoinPile;
    // Added to the effector's force magnitude while the node needs repair.
    int NeedRepairModifyForce = 0;
    // Horizontal force given to every ball that touches the building; 0 gives none.
    int HorizontalAddForce = 0;
    bool BounceOnCollision = false;
    std::string DamagedAnimation = "Damaged";

    // Bound by Init.
    std::shared_ptr<::kvx::UserNode> UserNode;
    engine::Ref<::kvx::MapView> MapView;
    // True once the building was stolen from in the current steal run.
    bool Stolen = false;

    virtual void Init(::kvx::MapView& mapView, std::shared_ptr<::kvx::UserNode> userNode);
    virtual void OnNodeLevelChanged();
    // `changeState`: false for the call Init makes, true for every change notice.
    virtual void OnNeedRepairChanged(bool changeState);
    virtual void OnObjectEnter2D(engine::GameObject& other);
    virtual void HandleNormalCollision(engine::GameObject& other);
    virtual void HandleFrenzyCollision(engine::GameObject& other);
    virtual void HandleStealCollision(engine::GameObject& other);
    virtual void CheckPlayBounceAnimation();
    virtual void DisableNode();
    virtual void UpdateNodeAppearance(bool animate);
    virtual void UpdateStolenAppearance(engine::Color color);
    virtual void PlayDamagedAnimation();
    virtual void FlipAnimation(bool flag);
    virtual void PlayMoveAnimation(bool back);

    // The upgrade/repair sequence: scaled down, the pooled effect, scaled back (2.1 s of real time).
    void PlayNodeActionAnimation(NodeActionType nodeActionType, bool showEarnStar);

    // Every contact that reaches the building's own collider.
    void OnCollisionEnter2D(engine::GameObject& other) override;
    void OnTriggerEnter2D(engine::GameObject& other) override;

    // Spawns `templateName` from the loaded mode's UI pool under `parent` where the world position of
    // EarnEffectSpot shows; none without a pool.
    engine::GameObject* SpawnEarnEffect(std::string_view templateName, engine::Transform* parent);
    engine::Vec3 EarnEffectPosition() const;

    // Whether the board that bound the view is in `mode`.
    bool InMode(::kvx::MapMode mode) const;
    // Normal or Report: the player's own buildings.
    bool OnOwnMap() const;

protected:
    float _originalNodeForce = 0;
    float _originalScale = 1;

private:
    engine::Task NodeActionAnimation(NodeActionType nodeActionType, bool showEarnStar);
};

// The bounce of buildings and obstacles: the uniform scale of `target` to 1.08 in 0.075 s (ease out-quad),
// then back to 1 in 0.075 s (ease in-quad), in game time.
void PlayBounce(engine::Transform& target);

}  // namespace kvx
