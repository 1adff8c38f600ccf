#pragma once
// The banner that announces a bonus chest the rules have already granted (after a dungeon's own chest),
// in the main scene. It raises no backdrop and leaves the time scale alone: its caller raises the
// backdrop first.
//
// Init shows the banner and plays its intro on real time (TransitionInAnimation):
//   0.5 s   "SFX_banner_appear" and the ribbon unrolls from width 0 to 538 x 110 (0.6 s, OutBack 1.5);
//   0.6 s   its caption shows;
//   0.1 s   "SFX_bonus_chest_appear", the glow bursts ("TransitionIn") and then loops ("Loop");
//   0.35 s  the chest pops up, from scale 0.4 to 1 (0.3 s, OutBack 3), its skeleton loaded for the chest;
//   1.5 s   the collect button shows: 3.05 s after Init. The banner waits for it without a time-out.
// Collect plays the button sound and closes the banner; the close of a shown banner (also one closed from
// outside during its intro) opens the chest panel with the same record and callback, with no pet and no
// pause, once; that panel's close runs the callback.
// Without a record (a chest the rules do not know) no banner shows: an error is logged and the callback
// runs at once.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "rules/InfoRecords.h"
#include "ui/Animators.h"
#include "ui/base/BasePanelView.h"

#include <functional>
#include <memory>

namespace kvx {

class EarnBonusChestPanelView : public BasePanelView {
    QV_COMPONENT(EarnBonusChestPanelView)

public:
    // Real-time seconds and canvas units of the intro.
    static constexpr float kStartSeconds = 0.5f;
    static constexpr float kBannerWidth = 538;
    static constexpr float kBannerHeight = 110;
    static constexpr float kUnrollSeconds = 0.6f;
    static constexpr float kUnrollOvershoot = 1.5f;
    static constexpr float kCaptionSeconds = 0.1f;
    static constexpr float kGlowSeconds = 0.35f;
    static constexpr float kChestStartScale = 0.4f;
    static constexpr float kChestSeconds = 0.3f;
    static constexpr float kChestOvershoot = 3;
    static constexpr float kCollectSeconds = 1.5f;

    // Set in the main scene.
    engine::Ref<engine::RectTransform> BannerRect;
    engine::Ref<engine::Text> BannerText;
    engine::Ref<::kvx::TransitionAnimator> GlowAnimator;
    engine::Ref<::kvx::ChestAnimator> ChestAnimator;
    engine::Ref<engine::Button> CollectRewardButton;

    void Init(std::shared_ptr<ChestInfo> chestInfo, std::function<void()> callback);
    engine::Task TransitionInAnimation();
    void OnCollectRewardButtonClick();
    void Close() override;

private:
    std::shared_ptr<ChestInfo> _chestInfo;
    std::function<void()> _callback;
    double _initAt = 0;  // real time of the last Init
};

}  // namespace kvx
