#pragma once
// One box of the select-map carousel: a map card that the control slides along the curve. After every
// move the box takes the curve's depth and size for its place; a box that passes 0.3 of a unit inside an
// end of the track jumps one ring length to the other end and shows the content next to its neighbour's.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

#include <memory>

namespace kvx {

class SelectMapElementView;
class SelectMapListBank;
class SelectMapListPositionCtrl;

class SelectMapListBox : public engine::Behaviour {
    QV_COMPONENT(SelectMapListBox)

public:
    // Wraps start this share of a unit inside each end of the track.
    static constexpr float kChangeSideShare = 0.3f;

    int listBoxID = 0;
    SelectMapListBox* lastListBox = nullptr;
    SelectMapListBox* nextListBox = nullptr;

    // Binds the box to its card, places it on the track and shows its first content.
    void Init(SelectMapElementView* view);
    // Moves the box by `distance` on the sliding axis, wrapping once at most.
    void UpdatePosition(engine::Vec3 distance);
    bool IsCenteredBox() const;
    int GetContentID() const { return _contentID; }
    int GetCurrentContentID() const { return _contentID; }
    void ShowBoxInfo() const;
    SelectMapElementView* View() const { return _selectMapElementView.Get(); }
    engine::Vec3 Position() const;
    bool IsShown() const;

private:
    void UpdateXPosition(engine::Vec3 position);
    void UpdateYPosition(engine::Vec3 position);
    void CheckBoundary(engine::Vec3 position, bool horizontal);
    void UpdateToNextContent();
    void UpdateToLastContent();
    // A linear list's box entering with a content: shown again (one fewer hidden on the side it came
    // from) or hidden (one more hidden on the side it enters).
    void LinearShowOrHide(bool shown, int& disabledBehind, int& disabledAhead);
    void UpdateContent(int content);
    void UpdateDisplayContent();
    void UpdateSize(float position, float bound);
    void SetShown(bool shown);

    engine::Ref<SelectMapElementView> _selectMapElementView;
    SelectMapListPositionCtrl* _positionCtrl = nullptr;
    std::shared_ptr<SelectMapListBank> _listBank;
    int _contentID = 0;
    engine::Vec2 _maxCurvePos;
    engine::Vec2 _unitPos;
    engine::Vec2 _lowerBoundPos;
    engine::Vec2 _upperBoundPos;
    engine::Vec2 _changeSideLowerBoundPos;
    engine::Vec2 _changeSideUpperBoundPos;
    float _cosValueAdjust = 0;
    engine::Vec3 _initialLocalScale{1, 1, 1};
};

}  // namespace kvx
