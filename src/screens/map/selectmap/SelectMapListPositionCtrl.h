#pragma once
// The select-map carousel: a short ring of boxes sliding along a curve. The box nearest the middle is
// drawn largest; a box that slides out at one end comes back at the other showing the next map.
//
// SelectMapListPositionCtrl sits on the parent of the boxes and moves them every rendered frame after a
// drag, a button or the scroll wheel (the glide counts frames, so it also runs while game time stands
// still); a release with `alignMiddle` ends by snapping the nearest box to the middle. Positions are the
// boxes' local positions in canvas units, the middle of the track at 0.

#include "engine/core/BoundCall.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Canvas;
}

namespace kvx {

class UserMap;
class SelectMapListBox;

// The maps of the carousel, in the panel's order.
class SelectMapListBank {
public:
    void InitContent(std::vector<std::shared_ptr<UserMap>> list) { _userMapList = std::move(list); }
    const std::shared_ptr<UserMap>& GetListContent(int index) const { return _userMapList.at(static_cast<std::size_t>(index)); }
    int GetListLength() const { return static_cast<int>(_userMapList.size()); }

private:
    std::vector<std::shared_ptr<UserMap>> _userMapList;
};

// Raised with a content index when a box carrying a button is clicked.
class ListBoxClickEvent : public engine::Event<int> {};

class SelectMapListPositionCtrl : public engine::Behaviour,
                                  public engine::BeginDragHandler,
                                  public engine::DragHandler,
                                  public engine::EndDragHandler,
                                  public engine::ScrollHandler {
    QV_COMPONENT(SelectMapListPositionCtrl)

public:
    enum class ListType { Circular = 0, Linear = 1 };
    enum class ControlMode { Drag = 0, Button = 1, MouseWheel = 2 };
    enum class Direction { Vertical = 0, Horizontal = 1 };
    enum class TouchPhase { Began, Moved, Ended };

    // Drag releases (counted in drag steps and canvas units).
    static constexpr int kFastDragMaxSteps = 14;      // a flick has at most this many steps
    static constexpr float kFastDragShare = 2.0f / 3;  // and covers more than this share of the half canvas
    static constexpr float kFastDragBoost = 5;         // its last step glides this many times as far

    ListType listType = ListType::Circular;
    ControlMode controlMode = ControlMode::Drag;
    bool alignMiddle = false;
    Direction direction = Direction::Vertical;
    std::shared_ptr<SelectMapListBank> ListBank;
    int CenteredContentID = 0;
    std::vector<engine::Ref<SelectMapListBox>> ListBoxes;
    ListBoxClickEvent onBoxClick;
    std::vector<engine::BoundCall> onBoxClickCalls;  // content listeners of onBoxClick (an int argument)
    std::vector<engine::Ref<engine::Button>> controlButtons;
    float boxGapFactor = 2;
    int boxSlidingFrames = 35;
    float boxSlidingSpeedFactor = 0.2f;
    float listCurvature = 0.3f;
    float positionAdjust = -0.7f;
    float centerBoxScaleRatio = 0.32f;

    engine::Canvas* _parentCanvas = nullptr;
    engine::Vec2 canvasMaxPos_L;
    engine::Vec2 unitPos_L;
    engine::Vec2 lowerBoundPos_L;
    engine::Vec2 upperBoundPos_L;
    int numOfUpperDisabledBoxes = 0;
    int numOfLowerDisabledBoxes = 0;

    void Init(const std::vector<SelectMapListBox*>& boxes, const std::vector<std::shared_ptr<UserMap>>& maps);

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnScroll(engine::PointerEventData& e) override;
    void Update() override;

    // A glide of `unit` units (added to a running glide's rest) over boxSlidingFrames frames.
    void SetUnitMove(int unit);
    void MoveOneUnitUp() { SetUnitMove(1); }
    void MoveOneUnitDown() { SetUnitMove(-1); }
    // A glide that puts the nearest box in the middle.
    void SetSlidingToCenter();
    // Brings content `index` to the middle: gliding when animated, otherwise at once (in unit moves, so
    // every box wraps on its way and the wanted content arrives with its neighbours in sequence).
    void MoveToIndex(int index, bool animate);
    // The box nearest the middle counting every box (the first on a tie), or null; and its content.
    SelectMapListBox* GetCenteredBox() const;
    int GetCenteredContentID() const;

    // The drag handler with the phase of one drag event (screen positions).
    void HandleDrag(engine::Vec2 screenPosition, TouchPhase phase);
    void HandleScroll(engine::Vec2 delta);

    // Inspection for the developer tools.
    int SlidingFramesLeft() const { return _slidingFramesLeft; }
    engine::Vec3 SlidingDistanceLeft() const { return _slidingDistanceLeft; }
    bool NeedToAlignToCenter() const { return _needToAlignToCenter; }
    int MaxNumOfDisabledBoxes() const { return _maxNumOfDisabledBoxes; }

    // The coordinate of `v` on the sliding axis.
    float Axis(engine::Vec3 v) const { return direction == Direction::Horizontal ? v.x : v.y; }
    float Axis(engine::Vec2 v) const { return direction == Direction::Horizontal ? v.x : v.y; }
    // A vector of `value` on the sliding axis.
    engine::Vec3 OnAxis(float value) const {
        return direction == Direction::Horizontal ? engine::Vec3{value, 0, 0} : engine::Vec3{0, value, 0};
    }

private:
    // The glide's frame; Linear lists first stop at their ends.
    void Glide();
    void MoveAllBoxes(engine::Vec3 distance);
    // The distance that brings the nearest active box to the middle.
    engine::Vec3 FindDeltaPositionToCenter() const;
    void LinearEndStop();

    std::function<void(engine::Vec2, TouchPhase)> _inputPositionHandler;
    std::function<void(engine::Vec2)> _scrollHandler;
    engine::Vec3 _startInputPos_L;
    engine::Vec3 _endInputPos_L;
    engine::Vec3 _deltaInputPos_L;
    engine::Vec3 _lastInputPos_L;
    int _numOfInputFrames = 0;
    int _slidingFramesLeft = 0;
    engine::Vec3 _slidingDistance;
    engine::Vec3 _slidingDistanceLeft;
    bool _needToAlignToCenter = false;
    int _maxNumOfDisabledBoxes = 0;
};

// Divides two vectors component by component.
engine::Vec3 DivideComponent(engine::Vec3 a, engine::Vec3 b);

}  // namespace kvx
