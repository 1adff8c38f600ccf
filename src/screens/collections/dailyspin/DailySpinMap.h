#pragma once
// The board of the daily spin: a map board (its gravity, its pockets, its after-ball step) with its own
// look and parts, under the "WorldRoot" of the "DailySpin" scene, and the board of the report's
// daily-spin runs (the template "Prefabs/World/Map/DailySpinMap", in Report mode).
//
// - The middle frame shows the picture of the panel's mode: "Textures/daily_spin_frame", or
//   "Textures/daily_spin_frame_premium" in premium mode.
// - The bumpers (DailySpinNodeList, under NodeContainer) are reset at set-up and after each ball.
// - Of the three balancing containers (obstacle layouts of force groups 1, 2 and 3) exactly the one of
//   the group at the player's position in the force sequence is active; a position without a row (group
//   0) leaves all three off. The position advances once per ball, after the ball.
// - The premium switch (PlayToggleSpinAnimation), in real time: the bumpers, the arrow and the ball
//   hidden; 0.5 s later the frame folds to a zero width in 0.15 s, takes the new picture and unfolds in
//   0.15 s; 0.3 s after that the bumpers, the arrow and the ball show again (hidden 0.95 s in all).

#include "data/entities/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/render/SpriteRenderer.h"
#include "screens/map/board/MapView.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kvx {

class DailySpinMapControllerView;
class DailySpinNode;

class DailySpinMap : public MapView {
    QV_COMPONENT(DailySpinMap)

public:
    static constexpr std::string_view kFramePicture = "Textures/daily_spin_frame";
    static constexpr std::string_view kPremiumFramePicture = "Textures/daily_spin_frame_premium";
    // Real-time seconds of the premium switch.
    static constexpr float kHideSeconds = 0.5f;
    static constexpr float kFoldSeconds = 0.15f;
    static constexpr float kShowAfterSeconds = 0.3f;
    static constexpr int kBalancingGroups = 3;

    // Set in the scene.
    engine::Ref<engine::SpriteRenderer> MiddleFrame;
    engine::Ref<engine::GameObject> NodeContainer;
    std::vector<engine::Ref<engine::GameObject>> BalancingContainerList;
    std::vector<engine::Ref<DailySpinNode>> DailySpinNodeList;

    // The bumpers reset, the map board's own set-up, the frame of the mode the free spins give (premium
    // without one), the balancing container of the current position.
    void Init(::kvx::MapMode mapMode, const std::vector<std::shared_ptr<UserNode>>* targetNodeList) override;
    // The bumpers reset, the next position of the force sequence and its container, then the map board's
    // own after-ball step.
    void OnBallDespawned() override;
    void UpdateLayout(bool isIAP);
    void UpdateForceContainer();
    void PlayToggleSpinAnimation(bool isIAP);

private:
    engine::Task ToggleSpinAnimation(bool isIAP);
    void ResetNodes();
    // The daily-spin launcher of the loaded scene; none on the report's board.
    DailySpinMapControllerView* Launcher();

    std::shared_ptr<::kvx::UserData> _userData;
};

}  // namespace kvx
