#pragma once
// Components that only mark scene objects; they do nothing at run time.

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/fit/ScreenFit.h"

namespace kvx {

// Marks an element that hangs from the top or the bottom edge of a notched screen.
class IPhoneXAnchor final : public engine::Behaviour {
    QV_COMPONENT(IPhoneXAnchor)
public:
    ::kvx::Anchoring Anchoring = ::kvx::Anchoring::Top;
    ::kvx::AdjustType AdjustType = ::kvx::AdjustType::Height;
};

// Marks an element that spans a notched screen.
class IPhoneXStretch final : public engine::Behaviour {
    QV_COMPONENT(IPhoneXStretch)
};

// The settings of a vertical layout, kept in the scene; it places nothing.
class BaseVerticalLayout final : public engine::Behaviour {
    QV_COMPONENT(BaseVerticalLayout)
public:
    engine::RectOffset Padding;
    engine::TextAnchor ChildAlignment = engine::TextAnchor::UpperLeft;
    float Spacing = 0;

    void Awake() override {}
    void UpdateLayout() {}
};

// A marker without members.
class EmptyMarker final : public engine::Behaviour {
    QV_COMPONENT(EmptyMarker)
};

}  // namespace kvx
