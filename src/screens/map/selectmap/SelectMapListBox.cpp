/*
 * Keeps one box of a sliding ring placed, sized and bound to a content index. Init copies the
 * track limits and the content bank from the SelectMapListPositionCtrl above it, so that control's
 * own Init has to run first. Afterwards the control passes distances to UpdatePosition;
 * CheckBoundary carries the box across the ring when it nears an end, and such a jump takes the
 * new index from lastListBox or nextListBox. In a linear list a jump can also hide or show the
 * box, which has to stay in step with the control's two counters of disabled boxes.
 */
#include "screens/map/selectmap/SelectMapListBox.h"

#include "data/entities/UserMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "screens/map/selectmap/SelectMapElementView.h"
#include "screens/map/selectmap/SelectMapListPositionCtrl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvx {

QV_DEFINE_COMPONENT(SelectMapListBox) {
    QV_FIELD(listBoxID);
}

using Ctrl = SelectMapListPositionCtrl;

void SelectMapListBox::Init(SelectMapElementView* view) {
    _selectMapElementView = engine::Ref<SelectMapElementView>(view);
    _positionCtrl = GetGameObject().GetComponentInParent<Ctrl>(true);
    if (!_positionCtrl) {
        engine::Log::Error("SelectMapListBox on \"{}\" has no SelectMapListPositionCtrl above it", GetGameObject().Path());
        return;
    }
    _listBank = _positionCtrl->ListBank;
    const Ctrl& ctrl = *_positionCtrl;
    _maxCurvePos = ctrl.canvasMaxPos_L * ctrl.listCurvature;
    _unitPos = ctrl.unitPos_L;
    _lowerBoundPos = ctrl.lowerBoundPos_L;
    _upperBoundPos = ctrl.upperBoundPos_L;
    _changeSideLowerBoundPos = _lowerBoundPos + _unitPos * kChangeSideShare;
    _changeSideUpperBoundPos = _upperBoundPos - _unitPos * kChangeSideShare;
    _cosValueAdjust = ctrl.positionAdjust;
    // Read before the first placement below: UpdateSize overwrites the local scale with a multiple
    // of this value, so reading it later would compound the enlargement.
    _initialLocalScale = GetTransform().LocalScale();

    const int half = static_cast<int>(ctrl.ListBoxes.size()) / 2;
    // IDs grow to the right or downwards. With five boxes half is 2, so box 0 starts at -2 units
    // horizontally or +2 vertically, and box 2 in the middle.
    if (ctrl.direction == Ctrl::Direction::Horizontal)
        UpdateXPosition({_unitPos.x * static_cast<float>(listBoxID - half), 0, 0});
    else
        UpdateYPosition({0, _unitPos.y * static_cast<float>(half - listBoxID), 0});

    int content = ctrl.CenteredContentID + listBoxID - half;
    const int length = _listBank ? _listBank->GetListLength() : 0;
    if (ctrl.listType == Ctrl::ListType::Linear) {
        if (content < 0) {
            ++_positionCtrl->numOfUpperDisabledBoxes;
            SetShown(false);
        } else if (content >= length) {
            ++_positionCtrl->numOfLowerDisabledBoxes;
            SetShown(false);
        }
    }
    // A hidden box gets a wrapped index too (-1 of 10 becomes 9), because its neighbours count on
    // from it when they jump. With an empty bank the index stays as computed.
    if (length > 0) {
        while (content < 0) content += length;
        content %= length;
    }
    _contentID = content;
    UpdateDisplayContent();

    if (auto* button = GetGameObject().GetComponent<engine::Button>()) {
        // _contentID is read at click time, so the handler reports the content the box has then,
        // not the one it had at Init.
        engine::Ref<SelectMapListBox> self(this);
        button->Clicked.Add([self] {
            if (self && self->_positionCtrl) {
                self->_positionCtrl->onBoxClick.Invoke(self->_contentID);
                engine::InvokeAll(self->_positionCtrl->onBoxClickCalls, engine::MethodArgument{self->_contentID});
            }
        });
    }
}

engine::Vec3 SelectMapListBox::Position() const { return GetTransform().LocalPosition(); }

bool SelectMapListBox::IsShown() const { return GetGameObject().ActiveSelf(); }

// The control goes on moving a hidden box, so it keeps its place in the ring and can be shown
// again by a later jump.
void SelectMapListBox::SetShown(bool shown) { GetGameObject().SetActive(shown); }

void SelectMapListBox::UpdatePosition(engine::Vec3 distance) {
    if (!_positionCtrl) return;
    const bool horizontal = _positionCtrl->direction == Ctrl::Direction::Horizontal;
    engine::Vec3 position = Position();
    if (horizontal)
        position.x += distance.x;
    else
        position.y += distance.y;
    CheckBoundary(position, horizontal);
}

void SelectMapListBox::CheckBoundary(engine::Vec3 position, bool horizontal) {
    float& p = horizontal ? position.x : position.y;
    const float lower = horizontal ? _lowerBoundPos.x : _lowerBoundPos.y;
    const float upper = horizontal ? _upperBoundPos.x : _upperBoundPos.y;
    const float unit = horizontal ? _unitPos.x : _unitPos.y;
    const float changeLower = horizontal ? _changeSideLowerBoundPos.x : _changeSideLowerBoundPos.y;
    const float changeUpper = horizontal ? _changeSideUpperBoundPos.x : _changeSideUpperBoundPos.y;
    int jumped = 0;  // -1: left the lower end, 1: left the upper end
    if (p < changeLower) {
        // With five boxes the bounds are -3 and 3 units and the limits -2.7 and 2.7. A box at -2.8
        // goes to -2.8 + 3 + 2 = 2.2, five units on; carrying the overshoot along preserves the
        // one-unit spacing.
        p = p - lower + (upper - unit);
        jumped = -1;
    } else if (p > changeUpper) {
        p = p - upper + (lower + unit);
        jumped = 1;
    }
    // Vertical: leaving at the bottom re-enters at the top with the previous content, at the top the next.
    // Horizontal: leaving at the left takes the next content, at the right the previous.
    if (jumped != 0) {
        const bool next = horizontal ? jumped < 0 : jumped > 0;
        if (next)
            UpdateToNextContent();
        else
            UpdateToLastContent();
    }
    if (horizontal)
        UpdateXPosition(position);
    else
        UpdateYPosition(position);
}

void SelectMapListBox::UpdateToNextContent() {
    const int length = _listBank ? _listBank->GetListLength() : 0;
    // Without a neighbour or contents the box still moves but keeps its index. _positionCtrl needs
    // no test below, since UpdatePosition returns early when it is null.
    if (!lastListBox || length == 0) return;
    int content = lastListBox->_contentID + 1;
    if (content == length) content = 0;
    // Past the last content (wrapped to 0) or behind a hidden neighbour, a linear list hides the box.
    LinearShowOrHide(content != 0 && lastListBox->IsShown(), _positionCtrl->numOfUpperDisabledBoxes,
                     _positionCtrl->numOfLowerDisabledBoxes);
    UpdateContent(content);
}

void SelectMapListBox::UpdateToLastContent() {
    const int length = _listBank ? _listBank->GetListLength() : 0;
    if (!nextListBox || length == 0) return;
    int content = nextListBox->_contentID - 1;
    if (content == -1) content = length - 1;
    // Going back, the counters swap roles: the box comes from the lower side and enters the upper
    // one. Here the last index means the step went below 0, so a linear list hides the box.
    LinearShowOrHide(content != length - 1 && nextListBox->IsShown(), _positionCtrl->numOfLowerDisabledBoxes,
                     _positionCtrl->numOfUpperDisabledBoxes);
    UpdateContent(content);
}

void SelectMapListBox::LinearShowOrHide(bool shown, int& disabledBehind, int& disabledAhead) {
    if (_positionCtrl->listType != Ctrl::ListType::Linear) return;
    if (shown) {
        if (!IsShown()) {
            SetShown(true);
            --disabledBehind;
        }
    } else {
        // A box hidden before and after the jump moves from one count to the other: 2 behind and 0
        // ahead become 1 and 1. A box that was visible only adds one ahead.
        if (!IsShown()) --disabledBehind;
        SetShown(false);
        ++disabledAhead;
    }
}

void SelectMapListBox::UpdateContent(int content) {
    _contentID = content;
    UpdateDisplayContent();
}

void SelectMapListBox::UpdateDisplayContent() {
    // GetListContent uses at(), which throws outside the bank, so an empty bank has to be turned
    // away first.
    if (!_listBank || _listBank->GetListLength() == 0 || !_selectMapElementView) return;
    _selectMapElementView->Init(_listBank->GetListContent(_contentID));
}

void SelectMapListBox::UpdateXPosition(engine::Vec3 position) {
    // With the default adjust of -0.7 the offset is 0.3 of _maxCurvePos.y in the middle, where the
    // cosine is 1, and -0.7 of it at the bound, where the cosine is 0.
    position.y = _maxCurvePos.y *
                 (_cosValueAdjust + std::cos(position.x / _upperBoundPos.x * std::numbers::pi_v<float> / 2));
    GetTransform().SetLocalPosition(position);
    UpdateSize(position.x, _upperBoundPos.x);
}

void SelectMapListBox::UpdateYPosition(engine::Vec3 position) {
    position.x = _maxCurvePos.x *
                 (_cosValueAdjust + std::cos(position.y / _upperBoundPos.y * std::numbers::pi_v<float> / 2));
    GetTransform().SetLocalPosition(position);
    UpdateSize(position.y, _upperBoundPos.y);
}

void SelectMapListBox::UpdateSize(float position, float bound) {
    // t falls from 1 in the middle to 0 at the bound. With the bound at 3 units, a box at 1 unit
    // has t = 2/3, and the default ratio of 0.32 scales it by about 1.21.
    const float t = bound != 0 ? std::clamp((bound - std::fabs(position)) / bound, 0.0f, 1.0f) : 0.0f;
    const float ratio = _positionCtrl ? _positionCtrl->centerBoxScaleRatio : 0;
    GetTransform().SetLocalScale(_initialLocalScale * (1 + ratio * t));
}

bool SelectMapListBox::IsCenteredBox() const { return _positionCtrl && _positionCtrl->GetCenteredBox() == this; }

void SelectMapListBox::ShowBoxInfo() const {
    std::string content = "null";
    if (_listBank && _contentID >= 0 && _contentID < _listBank->GetListLength()) {
        const auto& map = _listBank->GetListContent(_contentID);
        content = map ? "UserMap " + std::to_string(map->MapId()) : "null";
    }
    engine::Log::Info("Box ID: {}, Content ID: {}, Content: {}", listBoxID, _contentID, content);
}

}  // namespace kvx
