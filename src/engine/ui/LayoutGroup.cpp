/*
 * Measures the active children of a group and writes their anchors, size and position, working in
 * distances from the group's top-left corner. Rows and columns share one routine with a main and a
 * cross axis; the grid uses equal cells instead. Preferred sizes come from the same child list and
 * size rules as the placement, so the two must change together.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

QV_DEFINE_RECORD(RectOffset) {
    QV_FIELD(left);
    QV_FIELD(right);
    QV_FIELD(top);
    QV_FIELD(bottom);
}

QV_DEFINE_COMPONENT(LayoutElement) {
    QV_FIELD(ignoreLayout);
    QV_FIELD(minWidth);
    QV_FIELD(minHeight);
    QV_FIELD(preferredWidth);
    QV_FIELD(preferredHeight);
    QV_FIELD(flexibleWidth);
    QV_FIELD(flexibleHeight);
}

QV_DEFINE_COMPONENT(LayoutGroup) {
    QV_FIELD(padding);
    QV_FIELD(childAlignment);
}

QV_DEFINE_COMPONENT(HorizontalOrVerticalLayoutGroup) {
    QV_BASE(LayoutGroup);
    QV_FIELD(spacing);
    QV_FIELD(childControlWidth);
    QV_FIELD(childControlHeight);
    QV_FIELD(childForceExpandWidth);
    QV_FIELD(childForceExpandHeight);
    QV_FIELD(reverseArrangement);
}

QV_DEFINE_COMPONENT(HorizontalLayoutGroup) { QV_BASE(HorizontalOrVerticalLayoutGroup); }
QV_DEFINE_COMPONENT(VerticalLayoutGroup) { QV_BASE(HorizontalOrVerticalLayoutGroup); }

QV_DEFINE_COMPONENT(GridLayoutGroup) {
    QV_BASE(LayoutGroup);
    QV_FIELD(cellSize);
    QV_FIELD(spacing);
    QV_FIELD(constraint);
    QV_FIELD(constraintCount);
}

namespace {

// Places `child` with its top-left corner at (x, y) below the parent's top-left corner, sized w x h.
void Place(RectTransform& child, float x, float y, float w, float h) {
    // Both anchors sit on the parent's top-left corner, so the size delta is the whole size.
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    child.SetSizeDelta({w, h});
    Vec2 pivot = child.Pivot();
    // Rect y grows upwards, hence the minus: x 10, y 20, size 100 x 40 and a centred pivot give
    // (60, -40).
    child.SetAnchoredPosition({x + pivot.x * w, -(y + (1 - pivot.y) * h)});
}

// A child's size on one axis: its own, or (when the group controls it) the preferred size, at least
// the minimum of its layout element.
float SizeOf(const RectTransform& child, bool x, bool controlled) {
    engine::Rect r = child.GetRect();
    float size = x ? r.width : r.height;
    auto* e = child.GetGameObject().GetComponent<LayoutElement>();
    if (!e || !e->IsActiveAndEnabled()) return size;
    if (controlled) {
        float preferred = x ? e->preferredWidth : e->preferredHeight;
        if (preferred >= 0) size = preferred;
    }
    // The minimum holds even when the group doesn't control this axis.
    float minimum = x ? e->minWidth : e->minHeight;
    return minimum >= 0 ? std::max(size, minimum) : size;
}

}  // namespace

// The cast is unchecked: callers first make sure the transform is a rect.
RectTransform& LayoutGroup::Self() const { return static_cast<RectTransform&>(GetTransform()); }

Vec2 LayoutGroup::PreferredSize() const {
    auto* rect = GetTransform().As<RectTransform>();
    if (!rect) return {};
    engine::Rect r = rect->GetRect();
    return {r.width, r.height};
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : GetGameObject().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        auto* rect = child->GetTransform().As<RectTransform>();
        auto* e = child->GetComponent<LayoutElement>();
        // A disabled layout element can't exclude its child. The list keeps the hierarchy's order,
        // which decides the order of placement.
        if (rect && !(e && e->IsActiveAndEnabled() && e->ignoreLayout)) out.push_back(rect);
    }
    return out;
}

void HorizontalOrVerticalLayoutGroup::Arrange(bool alongX) {
    if (!GetTransform().As<RectTransform>()) return;
    auto children = LayoutChildren();
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    engine::Rect r = Self().GetRect();
    float innerW = r.width - static_cast<float>(padding.left + padding.right);
    float innerH = r.height - static_cast<float>(padding.top + padding.bottom);
    float innerMain = alongX ? innerW : innerH, innerCross = alongX ? innerH : innerW;
    bool controlMain = alongX ? childControlWidth : childControlHeight;
    bool controlCross = alongX ? childControlHeight : childControlWidth;
    bool expandMain = alongX ? childForceExpandWidth : childForceExpandHeight;
    bool expandCross = alongX ? childForceExpandHeight : childForceExpandWidth;
    Vec2 align = AnchorFraction(childAlignment);
    // Anchor fractions run upwards while placement runs down from the top, so the vertical one is
    // turned round.
    float alignMain = alongX ? align.x : 1 - align.y;
    float alignCross = alongX ? 1 - align.y : align.x;

    std::vector<float> main, cross;
    // With no children, size() - 1 would wrap around; the early return above rules that out.
    float content = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* c : children) {
        main.push_back(SizeOf(*c, alongX, controlMain));
        float k = SizeOf(*c, !alongX, controlCross);
        // Stretching needs control of the axis and never shrinks a child that is already larger.
        if (controlCross && expandCross) k = std::max(k, innerCross);
        cross.push_back(k);
        content += main.back();
    }
    // Spare room is shared equally: inner size 300, children of 50 and 70 and spacing 20 make
    // content 140, so each cell grows by (300 - 140) / 2 = 80.
    float extra = expandMain && innerMain > content ? (innerMain - content) / static_cast<float>(children.size()) : 0;
    // With extra, the cells fill the group from its edge. Otherwise the block is aligned as a
    // whole, and a centred one that is too long sticks out equally at both ends.
    float cursor = extra > 0 ? 0 : (innerMain - content) * alignMain;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // A controlled child grows with its cell; another keeps its size and is aligned inside it.
        // Centred, a child of 50 in a cell of 130 lands at 40.
        float size = main[i] + (controlMain ? extra : 0);
        float cell = main[i] + extra;
        float at = cursor + (cell - size) * alignMain;
        float across = (innerCross - cross[i]) * alignCross;
        if (alongX)
            Place(*children[i], static_cast<float>(padding.left) + at, static_cast<float>(padding.top) + across, size, cross[i]);
        else
            Place(*children[i], static_cast<float>(padding.left) + across, static_cast<float>(padding.top) + at, cross[i], size);
        cursor += cell + spacing;
    }
}

std::pair<int, int> GridLayoutGroup::Cells(int n) const {
    float innerW = Self().GetRect().width - static_cast<float>(padding.left + padding.right);
    int count = std::max(1, constraintCount);
    // A fixed row count rounds up: 7 children in 2 rows need 4 columns. The flexible case allows
    // for the last cell having no gap after it: inner width 340, cell 100 and spacing 20 give (340
    // + 20) / 120 = 3.
    int columns;
    if (constraint == GridConstraint::FixedColumnCount) columns = count;
    else if (constraint == GridConstraint::FixedRowCount) columns = (n + count - 1) / count;
    else columns = std::max(1, static_cast<int>(std::floor((innerW + spacing.x) / std::max(1.0f, cellSize.x + spacing.x))));
    // Limiting columns to the number of children keeps empty columns out of the alignment. The
    // inner max keeps the bounds in order for no children, which gives 1 column and 0 rows.
    columns = std::clamp(columns, 1, std::max(1, n));
    return {columns, (n + columns - 1) / columns};
}

Vec2 GridLayoutGroup::PreferredSize() const {
    if (!GetTransform().As<RectTransform>()) return LayoutGroup::PreferredSize();
    const int n = static_cast<int>(LayoutChildren().size());
    const auto [columns, rows] = Cells(n);
    // Without children the formula would give one cell across and minus one gap down, so the block
    // is zero and only padding remains.
    auto block = [n](int cells, float cell, float gap) {
        return n == 0 ? 0.0f : static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap;
    };
    return {static_cast<float>(padding.left + padding.right) + block(columns, cellSize.x, spacing.x),
            static_cast<float>(padding.top + padding.bottom) + block(rows, cellSize.y, spacing.y)};
}

Vec2 HorizontalOrVerticalLayoutGroup::Extent(bool alongX) const {
    if (!GetTransform().As<RectTransform>()) return LayoutGroup::PreferredSize();
    auto children = LayoutChildren();
    bool controlMain = alongX ? childControlWidth : childControlHeight;
    bool controlCross = alongX ? childControlHeight : childControlWidth;
    // Sizes add up along the main axis and the largest counts across it. Heights 50 and 70 in a
    // column with spacing 20 and padding 10 + 10 ask for 160; forced expansion adds nothing.
    float main = children.empty() ? 0 : spacing * static_cast<float>(children.size() - 1), cross = 0;
    for (RectTransform* c : children) {
        main += SizeOf(*c, alongX, controlMain);
        cross = std::max(cross, SizeOf(*c, !alongX, controlCross));
    }
    const auto padX = static_cast<float>(padding.left + padding.right);
    const auto padY = static_cast<float>(padding.top + padding.bottom);
    return alongX ? Vec2{main + padX, cross + padY} : Vec2{cross + padX, main + padY};
}

void GridLayoutGroup::SetLayout() {
    if (!GetTransform().As<RectTransform>()) return;
    auto children = LayoutChildren();
    if (children.empty()) return;
    engine::Rect r = Self().GetRect();
    float innerW = r.width - static_cast<float>(padding.left + padding.right);
    float innerH = r.height - static_cast<float>(padding.top + padding.bottom);
    int n = static_cast<int>(children.size());
    const auto [columns, rows] = Cells(n);
    float blockW = static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
    float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    Vec2 align = AnchorFraction(childAlignment);
    // The block is aligned as a whole, so a part-filled last row still starts at its left edge.
    float x0 = static_cast<float>(padding.left) + (innerW - blockW) * align.x;
    float y0 = static_cast<float>(padding.top) + (innerH - blockH) * (1 - align.y);
    for (int i = 0; i < n; ++i) {
        int col = i % columns, row = i / columns;
        Place(*children[static_cast<std::size_t>(i)], x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
              y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace engine
