#pragma once
// Automatic placement of the active children of a rect transform: in a row, in a column or in a grid,
// inside `padding`, `spacing` apart, the block placed by `childAlignment`. A child with a
// LayoutElement marked `ignoreLayout` is left alone; its other values give the sizes when the group
// controls the children's sizes. Layout runs once per frame before hits and drawing (and on
// Canvas::ForceUpdateCanvases).

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <utility>
#include <vector>

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    QV_RECORD(RectOffset)
};

class LayoutElement final : public Behaviour {
    QV_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float minWidth = -1;  // -1: not set
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    float MinHeight() const { return minHeight; }
    void SetMinHeight(float v) { minHeight = v; }
};

class LayoutGroup : public Behaviour {
    QV_COMPONENT(LayoutGroup)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void SetLayout() {}
    // The size the placed children take with the padding: what a ContentSizeFitter gives the group's
    // rect. The base answers the rect's own size.
    virtual Vec2 PreferredSize() const;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform& Self() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    QV_COMPONENT(HorizontalOrVerticalLayoutGroup)
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    float Spacing() const { return spacing; }
    void SetSpacing(float v) { spacing = v; }

protected:
    void Arrange(bool alongX);
    Vec2 Extent(bool alongX) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    QV_COMPONENT(HorizontalLayoutGroup)
public:
    void SetLayout() override { Arrange(true); }
    Vec2 PreferredSize() const override { return Extent(true); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    QV_COMPONENT(VerticalLayoutGroup)
public:
    void SetLayout() override { Arrange(false); }
    Vec2 PreferredSize() const override { return Extent(false); }
};

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Cells of `cellSize` filled row by row from the upper left.
class GridLayoutGroup final : public LayoutGroup {
    QV_COMPONENT(GridLayoutGroup)
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vec2 PreferredSize() const override;

private:
    // Columns and rows for `n` children in the current width.
    std::pair<int, int> Cells(int n) const;
};

}  // namespace engine
