#pragma once
// The water slide of map 4: a reward building with a tube. A ball (map or frenzy ball: both carry a
// MapBall) that enters the tube's mouth (Map4WaterSlideEntrance) is flagged; when a flagged ball leaves
// the exit (Map4WaterSlideExit) the pass counts as a hit of the slide (CheckEarnReward) and the ball is
// shot out of the exit at a random angle between MinLaunchAngle and MaxLaunchAngle (degrees, 0 to the
// right, counter-clockwise; the default 315 to 405 sends it right, from down-right to up-right) with a
// push of SlideLaunchForce and a torque of -5. A ball leaving the exit without having entered the mouth
// is left alone.
//
// On a steal board a pass takes the slide's steal share once. The tube shows "map_4_tube_" + level of
// the map atlas, grey (0.5, 0.5, 0.5, 1) with the damaged look.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "screens/map/buildings/RewardNodeView.h"

#include <string>
#include <string_view>

namespace kvx {

class MapBall;

class Map4WaterSlide : public RewardNodeView {
    QV_COMPONENT(Map4WaterSlide)

public:
    static constexpr std::string_view kTubeSpritePrefix = "map_4_tube_";
    static constexpr engine::Color kDamagedTubeColor{0.5f, 0.5f, 0.5f, 1};
    static constexpr float kLaunchTorque = -5;
    // The range content may give the launch angles: the right half of the circle.
    static constexpr float kLowestLaunchAngle = 270;
    static constexpr float kHighestLaunchAngle = 450;

    engine::Ref<engine::SpriteRenderer> WaterSlideTube;
    int SlideLaunchForce = 800;
    float MinLaunchAngle = 315;
    float MaxLaunchAngle = 405;

    static std::string TubeSprite(int level);

    void OnNodeLevelChanged() override;
    void OnNeedRepairChanged(bool changeState) override;
    void UpdateStolenAppearance(engine::Color color) override;
    void CheckEarnReward() override;
};

// The mouth of the slide: flags every ball that enters it.
class Map4WaterSlideEntrance : public engine::Behaviour {
    QV_COMPONENT(Map4WaterSlideEntrance)

public:
    void OnTriggerEnter2D(engine::GameObject& other) override;
};

// The exit of the slide: relaunches every flagged ball that leaves it. The arrows show the two limits.
class Map4WaterSlideExit : public engine::Behaviour {
    QV_COMPONENT(Map4WaterSlideExit)

public:
    engine::Ref<engine::Transform> MinArrow;
    engine::Ref<engine::Transform> MaxArrow;

    void Start() override;
    void OnTriggerExit2D(engine::GameObject& other) override;
    // The slide found among the exit's parents at start.
    Map4WaterSlide* Parent() const { return _parent.Get(); }
    // Shoots `ball` out at `angle` degrees: its velocities 0, the slide's push along the angle, the torque.
    void Launch(engine::GameObject& ball, float angle) const;

private:
    engine::Ref<Map4WaterSlide> _parent;
};

// A ball that may use the slide: a ball's name and a MapBall.
MapBall* SlideBall(engine::GameObject& other);

}  // namespace kvx
