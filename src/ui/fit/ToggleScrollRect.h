#pragma once
// A scroll view whose scroll bars show only while the player drags it. The bars set in the scene are
// remembered when it is created; at rest the view holds none (so it neither drives nor sizes them)
// and their objects are hidden.

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/ScrollRect.h"

namespace kvx {

class ToggleScrollRect final : public engine::ScrollRect {
    QV_COMPONENT(ToggleScrollRect)
public:
    // Gives the view back its remembered bars and shows them, or takes them away and hides them.
    void ToggleScrollbar(bool active);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    void GiveBackScrollbars();

    engine::Ref<engine::Scrollbar> _actualHorizontalScrollbar;
    engine::Ref<engine::Scrollbar> _actualVerticalScrollbar;
};

}  // namespace kvx
