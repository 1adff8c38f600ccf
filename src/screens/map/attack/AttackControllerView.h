#pragma once
// The world side of the attack mode, under the "WorldRoot" of the "Attack" scene. Init loads the
// target's attack map under MapContainer; once its aims show, a tap on one (not over any interface
// element, and while attacks are left) starts the attack sequence on that building. The outcome was
// settled before the scene opened (AttackMapInfo.AttackSuccess); the tap only picks what is shown hit.
// The sequence waits in game time:
//
//   0 s     the aims are gone, the panel's attack starts, "SFX_attack_success" or "SFX_attack_blocked"
//   1.5 s   success: the board shakes (0.5 s, real time) and each view of the building explodes, 0.1 s
//           apart, and shows its damaged look; 1.9 s later the sequence ends
//           blocked: the panel's shield effect; 4 s later the sequence ends
//   end     the explosions go back to the pool; with no attacks left the attack is counted, the first
//           attack ever sends "attack_first", the attack queue moves on and the panel shows the result;
//           with attacks left the aims show again as at the entrance
//
// A target map without an attackable building shows no aim: its entrance ends with the result at once
// (the outcome was decided in advance), so the visit can always be left.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "rules/InfoRecords.h"
#include "ui/base/BaseView.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace kvx {

class AttackMapView;

class AttackControllerView : public BaseView {
    QV_COMPONENT(AttackControllerView)

public:
    static constexpr std::string_view kAttackMapPrefab = "Prefabs/World/Map/AttackMap";
    static constexpr std::string_view kExplosionTemplate = "AttackExplosion";
    static constexpr std::string_view kSuccessSound = "SFX_attack_success";
    static constexpr std::string_view kBlockedSound = "SFX_attack_blocked";
    // Game-time seconds of the sequence.
    static constexpr double kStrikeSeconds = 1.5;
    static constexpr double kExplosionSeconds = 0.1;
    static constexpr double kSuccessEndSeconds = 1.9;
    static constexpr double kBlockedEndSeconds = 4.0;
    // The shake of the board, real time.
    static constexpr float kShakeSeconds = 0.5f;
    static constexpr float kShakeStrength = 0.5f;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 90;

    // Set in the scene.
    engine::Ref<engine::Transform> MapContainer;

    void Init(std::shared_ptr<AttackMapInfo> attackMapInfo, int attackCount);
    // The tap test (every frame).
    void Update() override;
    // The attack sequence on the building of the tapped aim (its node id: the aim itself is gone by then).
    engine::Task AttackAnimation(int nodeId);

    AttackMapView* MapView() const { return _attackMapView.Get(); }
    // When Init ran and when the last attack sequence started, in seconds of real time (-1: not yet).
    double InitTime() const { return _initTime; }
    double StrikeTime() const { return _strikeTime; }
    int AttackCount() const { return _attackCount; }
    bool IsAttacking() const { return _isAttacking; }
    const std::shared_ptr<AttackMapInfo>& Info() const { return _attackMapInfo; }

private:
    // The aims have shown: with none the visit ends at once.
    void OnAimsShown(std::size_t aims);
    // The end of the last attack: counted, the first one sent, the queue moved on, the result shown.
    void FinishAttacks();

    engine::Ref<AttackMapView> _attackMapView;
    int _attackCount = 0;
    bool _isAttacking = false;
    std::shared_ptr<AttackMapInfo> _attackMapInfo;
    std::vector<engine::Ref<engine::GameObject>> _attackExplosionList;
    engine::Subscription _aimsShown;
    double _initTime = -1;
    double _strikeTime = -1;
};

}  // namespace kvx
