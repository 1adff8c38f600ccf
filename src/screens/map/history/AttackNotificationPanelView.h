#pragma once
// The notice of the map scene that the kingdom was attacked: a full-screen picture shown for 2.2 s of
// real time while game time stands still. Its picture fades in (0.3 s), stays until 2 s, fades out
// (0.2 s) and the notice closes. Close runs the callback first (the callers reload the map, which
// applies the pending attacks), then closes the panel and sets the time scale back to 1.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <functional>
#include <string_view>

namespace kvx {

class AttackNotificationPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(AttackNotificationPanelView)

public:
    static constexpr std::string_view kSound = "SFX_attacked_popup";
    // Real-time seconds.
    static constexpr float kFadeInSeconds = 0.3f;
    static constexpr double kShownSeconds = 2.0;
    static constexpr float kFadeOutSeconds = 0.2f;

    // Set in the scene.
    engine::Ref<engine::Image> Picture;

    void Init(std::function<void()> callback);
    void Close() override;

private:
    engine::Task NoticeAnimation();

    std::function<void()> _callback;
};

}  // namespace kvx
