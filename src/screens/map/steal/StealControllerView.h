#pragma once
// The launcher of the steal mode, under the "WorldRoot" of the "Steal" scene: the swinging shoot arrow
// over the steal target's board (which the view manager puts under MapParent), the one ball every shot
// re-uses, the count of balls left, and the sums of stolen and total steal weight over the board's
// building views.
//
// A shot cycles: waiting (the ball static at the launcher, the arrow sweeping) -> launched (dynamic;
// launch requests do nothing) -> despawned through a pocket (the board ends its turn) -> waiting again,
// or ended. The steal ends after the turn of a ball when no ball is left or when every weight is
// stolen (the two sums compared as single-precision floats; a board without weight ends after its
// first ball); the panel then shows the result, and no ball is placed again. A ball count of 0 still
// places one ball, after which the count reads -1. Steal shots cost no energy and need no network.

#include "engine/anim/Sequence.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "rules/InfoRecords.h"
#include "ui/base/BaseView.h"

#include <memory>
#include <vector>

namespace kvx {

class MapView;

class StealControllerView : public BaseView {
    QV_COMPONENT(StealControllerView)

public:
    // The spin every steal shot gives the ball.
    static constexpr float kLaunchTorque = -20;
    // The board's entrance: its scale, then seconds of real time it holds, shrinks to 1 and settles.
    static constexpr float kEntranceScale = 1.05f;
    static constexpr double kEntranceHoldSeconds = 1.2;
    static constexpr float kEntranceShrinkSeconds = 0.4f;
    static constexpr double kEntranceSettleSeconds = 1.0;
    // The node-weight code: 9 followed by one digit for each of the first eight nodes of the map by id.
    static constexpr int kSequenceStart = 900000000;
    static constexpr int kFirstPlace = 10000000;
    static constexpr int kNoWeightDigit = 8;

    // Set in the scene.
    engine::Ref<engine::Transform> ShootArrow;
    engine::Ref<engine::Transform> MapParent;
    bool ShowGrid = false;  // not read by the steal
    float ArrowRotatePeriod = 0.5f;
    int LaunchForce = 400;

    // Notices for observers (the developer scripts' steal log): the ball was pushed along the arrow (the
    // arrow's angle in degrees), and it left the board through a pocket (before the end rule runs).
    engine::Event<engine::GameObject&, float> BallLaunched;
    engine::Event<engine::GameObject&> BallDespawned;

    // `ballCount` balls for the target of `stealMapInfo`, whose board is bound already; from now on the
    // map balls that the board's pockets announce are despawned here.
    void Init(std::shared_ptr<StealMapInfo> stealMapInfo, int ballCount);
    // Places the ball at the launcher unless it waits there already.
    void CheckSpawnBall();
    // Pushes the waiting ball; nothing while none waits.
    void CheckLaunchBall();
    // The ball left the board through a slot pocket.
    void DespawnBall(engine::GameObject& ball);

    // Sums of CurrentStealWeight over the board's building views: those stolen from, and all.
    int GetStealWeight() const;
    int GetTotalStealWeight() const;
    // The node-weight code of the board as it stands (see NodeWeightSequence).
    int GetResultNodeWeightSequence();

    // The weights of one node of the map, summed over its building views.
    struct NodeWeight {
        int total = 0;
        int stolen = 0;
    };
    // 900000000, plus for each of the nodes in ascending id order, in the places 10^7 down to 10^0 (the
    // place value divided by 10 in integers after each node, so nodes after the eighth add nothing): 8
    // for a node without weight, else its stolen weight (0 when missed). A digit of 10 or more carries
    // into the place on its left; the sum wraps like a 32-bit integer.
    static int NodeWeightSequence(const std::vector<NodeWeight>& nodesById);

    bool HasBall() const { return static_cast<bool>(_spawnedMapBall); }
    int RemainBallCount() const { return _remainBallCount; }
    // True once the end rule has ended the steal.
    bool Ended() const { return _ended; }
    engine::GameObject* BallObject() const { return _mapBallObject.Get(); }
    const std::shared_ptr<engine::Sequence>& ShootArrowSequence() const { return _shootArrowSequence; }
    const std::shared_ptr<StealMapInfo>& GetStealMapInfo() const { return _stealMapInfo; }

private:
    engine::Task TransitionInAnimation();
    // The board the view manager holds for the steal, or null.
    MapView* Board() const;

    engine::Ref<engine::GameObject> _mapBallObject;
    engine::Ref<engine::GameObject> _spawnedMapBall;
    std::shared_ptr<engine::Sequence> _shootArrowSequence;
    int _remainBallCount = 0;
    std::shared_ptr<StealMapInfo> _stealMapInfo;
    bool _ended = false;
    engine::Subscription _pocketed;
};

}  // namespace kvx
