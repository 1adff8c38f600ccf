/*
 * Turns drags, wheel steps and unit moves into a distance still to slide and a number of frames to
 * do it in, which Update then spends one frame at a time on all boxes alike. Init computes the
 * track and links the boxes into a ring, and has to run before the boxes' own Init, which copies
 * those values. The boxes choose their contents themselves when they jump; in a linear list they
 * also maintain the disabled counters that LinearEndStop reads to halt the slide.
 */
#include "screens/map/selectmap/SelectMapListPositionCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/map/selectmap/SelectMapListBox.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace kvx {

QV_DEFINE_COMPONENT(SelectMapListPositionCtrl) {
    QV_FIELD(listType);
    QV_FIELD(controlMode);
    QV_FIELD(alignMiddle);
    QV_FIELD(direction);
    QV_FIELD(CenteredContentID);
    QV_FIELD(controlButtons);
    QV_FIELD(boxGapFactor);
    QV_FIELD(boxSlidingFrames);
    QV_FIELD(boxSlidingSpeedFactor);
    QV_FIELD(listCurvature);
    QV_FIELD(positionAdjust);
    QV_FIELD(centerBoxScaleRatio);
    // The registered name onBoxClick fills the list of bound calls, not the event member of that
    // name; a click on a box raises both.
    qvBuilder.Field("onBoxClick", &SelectMapListPositionCtrl::onBoxClickCalls);
}

engine::Vec3 DivideComponent(engine::Vec3 a, engine::Vec3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }

void SelectMapListPositionCtrl::Init(const std::vector<SelectMapListBox*>& boxes,
                                     const std::vector<std::shared_ptr<UserMap>>& maps) {
    ListBoxes.clear();
    for (SelectMapListBox* box : boxes) ListBoxes.emplace_back(box);
    // An existing bank is refilled rather than replaced, so boxes that already share it see the
    // new maps.
    if (!ListBank) ListBank = std::make_shared<SelectMapListBank>();
    ListBank->InitContent(maps);
    // Replaces the registered value: the box with ID n / 2 starts on content 1, so in a linear
    // list of five boxes the first one starts hidden.
    CenteredContentID = 1;

    _parentCanvas = GetGameObject().GetComponentInParent<engine::Canvas>(true);
    engine::Vec2 size{640, 1136};
    if (_parentCanvas)
        if (auto* rect = _parentCanvas->GetGameObject().GetComponent<engine::RectTransform>()) {
            const engine::Rect r = rect->GetRect();
            size = {r.width, r.height};
        }
    canvasMaxPos_L = size * 0.5f;
    // With the fallback size and the default gap factor of 2, the half canvas is 320 by 568 and
    // one unit 160 by 284.
    unitPos_L = canvasMaxPos_L * (1 / boxGapFactor);
    const int n = static_cast<int>(ListBoxes.size());
    const int half = n / 2;
    // The bounds are set so that a jump, which spans their distance less one unit, equals the
    // ring's length. Five boxes give -3 and 3 units and a jump of 5; four give -2.5 and 2.5 and a
    // jump of 4.
    lowerBoundPos_L = unitPos_L * static_cast<float>(-half - 1);
    upperBoundPos_L = unitPos_L * static_cast<float>(half + 1);
    if (n % 2 == 0) {
        lowerBoundPos_L = lowerBoundPos_L + unitPos_L * 0.5f;
        upperBoundPos_L = upperBoundPos_L - unitPos_L * 0.5f;
    }

    // Both are cleared first, so a repeated Init leaves only the handler of the current mode. In
    // Button mode both stay empty and pointer events do nothing.
    _inputPositionHandler = nullptr;
    _scrollHandler = nullptr;
    if (controlMode == ControlMode::Drag)
        _inputPositionHandler = [this](engine::Vec2 position, TouchPhase phase) { HandleDrag(position, phase); };
    else if (controlMode == ControlMode::MouseWheel)
        _scrollHandler = [this](engine::Vec2 delta) { HandleScroll(delta); };
    if (controlMode != ControlMode::Button)
        for (const auto& button : controlButtons)
            if (button) button->GetGameObject().SetActive(false);

    for (int i = 0; i < n; ++i) {
        SelectMapListBox* box = ListBoxes[static_cast<std::size_t>(i)].Get();
        box->listBoxID = i;
        // Adding n keeps the remainder from going negative: box 0 of five gets box 4 as its
        // predecessor.
        box->lastListBox = ListBoxes[static_cast<std::size_t>((i + n - 1) % n)].Get();
        box->nextListBox = ListBoxes[static_cast<std::size_t>((i + 1) % n)].Get();
    }
    // With an end content in the middle, this many boxes lie beyond it on one side, 2 of five. A
    // counter that reaches it tells LinearEndStop that the end has arrived.
    _maxNumOfDisabledBoxes = half;
}

// ---- input ------------------------------------------------------------------------------------------------

void SelectMapListPositionCtrl::OnBeginDrag(engine::PointerEventData& e) {
    // The drag starts where the press went down; its first step covers the way to the threshold.
    if (_inputPositionHandler) _inputPositionHandler(e.pressPosition, TouchPhase::Began);
}

void SelectMapListPositionCtrl::OnDrag(engine::PointerEventData& e) {
    if (_inputPositionHandler) _inputPositionHandler(e.position, TouchPhase::Moved);
}

void SelectMapListPositionCtrl::OnEndDrag(engine::PointerEventData& e) {
    if (_inputPositionHandler) _inputPositionHandler(e.position, TouchPhase::Ended);
}

void SelectMapListPositionCtrl::OnScroll(engine::PointerEventData& e) {
    if (_scrollHandler) _scrollHandler(e.scrollDelta);
}

void SelectMapListPositionCtrl::HandleDrag(engine::Vec2 screenPosition, TouchPhase phase) {
    // Screen positions become canvas units: at a scale factor of 2, a drag of 200 pixels moves the
    // boxes by 100.
    const float scale = _parentCanvas && _parentCanvas->ScaleFactor() > 0 ? _parentCanvas->ScaleFactor() : 1;
    const engine::Vec3 position{screenPosition.x / scale, screenPosition.y / scale, 0};
    switch (phase) {
        case TouchPhase::Began:
            _numOfInputFrames = 0;
            _startInputPos_L = position;
            _lastInputPos_L = position;
            _slidingFramesLeft = 0;
            break;
        case TouchPhase::Moved:
            ++_numOfInputFrames;
            _deltaInputPos_L = position - _lastInputPos_L;
            _lastInputPos_L = position;
            _slidingDistanceLeft = _deltaInputPos_L;
            // With a single frame left, Glide spends the whole step at once, so the boxes follow
            // the pointer without easing.
            _slidingFramesLeft = 1;
            break;
        case TouchPhase::Ended: {
            _endInputPos_L = position;
            const float dragged = std::fabs(Axis(_endInputPos_L - _startInputPos_L));
            // On a vertical half canvas of 568, a flick has to cover more than about 379 units
            // within 14 steps; a last step of 30 then glides 150.
            const bool fast = _numOfInputFrames <= kFastDragMaxSteps && dragged > Axis(canvasMaxPos_L) * kFastDragShare;
            _slidingDistanceLeft = fast ? _deltaInputPos_L * kFastDragBoost : _deltaInputPos_L;
            if (alignMiddle) {
                _needToAlignToCenter = true;
                // The glide before a snap is short, 17 or 8 frames with the default 35, because
                // the snap then runs for the full count.
                _slidingFramesLeft = fast ? boxSlidingFrames >> 1 : boxSlidingFrames >> 2;
            } else {
                _slidingFramesLeft = fast ? boxSlidingFrames * 2 : boxSlidingFrames;
            }
            break;
        }
    }
}

void SelectMapListPositionCtrl::HandleScroll(engine::Vec2 delta) {
    if (delta.y == 0) return;
    // Wheel up brings the next content to the middle in both directions; the signs differ because
    // higher contents lie below in a vertical list and to the right in a horizontal one.
    const bool up = delta.y > 0;
    if (direction == Direction::Vertical)
        SetUnitMove(up ? 1 : -1);
    else
        SetUnitMove(up ? -1 : 1);
}

// ---- the glide --------------------------------------------------------------------------------------------

void SelectMapListPositionCtrl::Update() {
    if (_slidingFramesLeft > 0) Glide();
}

void SelectMapListPositionCtrl::Glide() {
    if (listType == ListType::Linear) LinearEndStop();
    --_slidingFramesLeft;
    if (_slidingFramesLeft > 0) {
        // Each frame takes a share of what is left: at 0.2, a distance of 100 goes 20, 16, 12.8
        // and so on. The last frame takes the whole rest, so the total is exact.
        _slidingDistance = _slidingDistanceLeft * boxSlidingSpeedFactor;
    } else if (_needToAlignToCenter) {
        // The snap follows; this frame moves as far as the one before.
        _needToAlignToCenter = false;
        // Measured before this frame's move, which the subtraction at the end then corrects: with
        // the nearest box at 30 and a move of 5, -30 becomes -35, just what the box at 35 needs.
        _slidingDistanceLeft = FindDeltaPositionToCenter();
        _slidingFramesLeft = boxSlidingFrames;
    } else {
        _slidingDistance = _slidingDistanceLeft;
    }
    MoveAllBoxes(_slidingDistance);
    _slidingDistanceLeft = _slidingDistanceLeft - _slidingDistance;
}

void SelectMapListPositionCtrl::LinearEndStop() {
    const bool upperFull = numOfUpperDisabledBoxes >= _maxNumOfDisabledBoxes;
    const bool lowerFull = numOfLowerDisabledBoxes >= _maxNumOfDisabledBoxes;
    if (direction == Direction::Horizontal) {
        if ((upperFull && _slidingDistanceLeft.x > 0) || (lowerFull && _slidingDistanceLeft.x < 0))
            _slidingDistanceLeft.x = FindDeltaPositionToCenter().x;
    } else {
        // A full upper side means the first content is in the middle, so a downward move would
        // leave the list; a full lower side blocks upward moves likewise. The remaining distance
        // is replaced by the way back to the middle.
        if ((upperFull && _slidingDistanceLeft.y < 0) || (lowerFull && _slidingDistanceLeft.y > 0)) {
            _slidingDistanceLeft.y = FindDeltaPositionToCenter().y;
            // One frame left would cover the way back in a single jump; the full count makes it a
            // glide.
            if (_slidingFramesLeft == 1) _slidingFramesLeft = boxSlidingFrames;
        }
    }
}

void SelectMapListPositionCtrl::MoveAllBoxes(engine::Vec3 distance) {
    for (const auto& box : ListBoxes)
        if (box) box->UpdatePosition(distance);
}

engine::Vec3 SelectMapListPositionCtrl::FindDeltaPositionToCenter() const {
    float nearest = std::numeric_limits<float>::infinity();
    float delta = 0;
    for (const auto& box : ListBoxes) {
        // Hidden boxes are passed over so that a linear list settles on a content it shows. If
        // none is shown, the delta stays 0.
        if (!box || !box->IsShown()) continue;
        const float p = Axis(box->Position());
        if (std::fabs(p) < nearest) {
            nearest = std::fabs(p);
            delta = -p;
        }
    }
    return OnAxis(delta);
}

// ---- moves ------------------------------------------------------------------------------------------------

void SelectMapListPositionCtrl::SetUnitMove(int unit) {
    engine::Vec3 move = OnAxis(Axis(unitPos_L) * static_cast<float>(unit));
    // Repeated calls add up: with 50 left and a unit of 284, the next move covers 334.
    if (_slidingFramesLeft > 0) move = move + _slidingDistanceLeft;
    move.z = 0;
    _slidingDistanceLeft = move;
    _slidingFramesLeft = boxSlidingFrames;
}

void SelectMapListPositionCtrl::SetSlidingToCenter() {
    _slidingDistanceLeft = FindDeltaPositionToCenter();
    _slidingFramesLeft = boxSlidingFrames;
}

void SelectMapListPositionCtrl::MoveToIndex(int index, bool animate) {
    // The start is the content now in the middle, not the CenteredContentID field. The way follows
    // the index difference even in a circular list: from 0 to 9 of ten contents it is nine units,
    // not one back.
    const int centred = GetCenteredContentID();
    if (index == centred) return;
    // A positive move raises the boxes of a vertical list (higher contents come to the middle) but shifts
    // a horizontal one to the right (lower contents come): there the move goes the other way, so the
    // wanted content is the one that arrives either way.
    const int units = direction == Direction::Horizontal ? centred - index : index - centred;
    if (animate) {
        SetUnitMove(units);
        return;
    }
    // A box jumps at most once per move and takes its content from its neighbour, so one long move leaves
    // boxes beyond the track or out of sequence; unit steps keep every box in sequence as a glide does.
    const int step = units > 0 ? 1 : -1;
    // These moves bypass Glide, so neither easing nor the linear end stop applies to them.
    for (int moved = 0; moved != units; moved += step) MoveAllBoxes(OnAxis(Axis(unitPos_L) * static_cast<float>(step)));
}

SelectMapListBox* SelectMapListPositionCtrl::GetCenteredBox() const {
    SelectMapListBox* centred = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& box : ListBoxes) {
        if (!box) continue;
        const float p = std::fabs(Axis(box->Position()));
        if (p < nearest) {
            nearest = p;
            centred = box.Get();
        }
    }
    return centred;
}

int SelectMapListPositionCtrl::GetCenteredContentID() const {
    const SelectMapListBox* box = GetCenteredBox();
    return box ? box->GetContentID() : 0;
}

}  // namespace kvx
