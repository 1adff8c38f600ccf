#pragma once
// The last link of a reveal chain: a pet the player has just been given, hatching from an egg with
// "New Pet!" (level 1), or levelled up with "Pet Level Up!" and its level on a badge. A panel of the main
// scene over the shared backdrop; the rules granted the pet before the chain started.
//
// Init shows the panel and the backdrop, stops game time when asked, loads the pet's skeleton and
// reveals on real time with the overlay's blocker up: after 0.5 s the egg bursts ("TransitionIn",
// "SFX_earn_pet"); 0.6 s later both glows play "TransitionIn" then "Loop" and the pet fades in (0.5 s);
// 0.3 s later a big star rises from the pet and the caption slides up from y -205 to -165 (0.3 s). A new
// pet's confirm button shows 1.3 s later (2.7 s after Init). Above level 1 the badge and its glow scale in
// (0.2 s), the badge flashes white (0.05 s in after 0.1 s, 0.05 s out 0.1 s later) as its glow flattens
// into a streak, and the button shows 1.3 s later (2.9 s after Init).
//
// An id the rules do not know is logged as a warning and revealed as a new pet, without a badge; its
// chain ends as any other.
//
// The close ends the chain: the backdrop closed, the time scale back to 1 when the chain stopped it, and
// the callback, or without one the displayed star count brought up to date unless the card-set panel
// is shown.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "ui/Animators.h"
#include "ui/base/BasePanelView.h"

#include <functional>
#include <memory>
#include <string_view>

namespace kvx {

class UserPet;

class EarnPetPanelView : public BasePanelView {
    QV_COMPONENT(EarnPetPanelView)

public:
    using Action = std::function<void()>;

    static constexpr std::string_view kNewPetText = "New Pet!";
    static constexpr std::string_view kLevelUpText = "Pet Level Up!";
    // Real-time seconds, canvas units and world units of the reveal.
    static constexpr float kStartSeconds = 0.5f;
    static constexpr float kEggSeconds = 0.6f;
    static constexpr float kPetFadeSeconds = 0.5f;
    static constexpr float kGlowSeconds = 0.3f;
    static constexpr float kStarLift = 1.5f;
    static constexpr float kStarScale = 1.5f;
    static constexpr float kCaptionStartY = -205;
    static constexpr float kCaptionY = -165;
    static constexpr float kCaptionSeconds = 0.3f;
    static constexpr float kBadgeSeconds = 0.2f;
    static constexpr float kBadgeHoldSeconds = 0.1f;
    static constexpr float kFlashSeconds = 0.05f;
    static constexpr float kFlashHoldSeconds = 0.1f;
    static constexpr float kStreakScaleX = 2.5f;
    static constexpr float kEndSeconds = 1.3f;

    // Set in the main scene.
    engine::Ref<::kvx::TransitionAnimator> EggAnimator;
    engine::Ref<::kvx::TransitionAnimator> BackgroundGlow;
    engine::Ref<::kvx::TransitionAnimator> ForegroundGlow;
    engine::Ref<engine::CanvasGroup> PetCanvasGroup;
    engine::Ref<::kvx::PetAnimator> PetAnimator;
    engine::Ref<engine::Text> EarnPetText;
    engine::Ref<engine::GameObject> PetLevelFrame;
    engine::Ref<engine::GameObject> LevelBackGlow;
    engine::Ref<engine::Text> PetLevelText;
    engine::Ref<engine::Image> LevelFrontGlow;
    engine::Ref<engine::Button> ConfirmButton;

    void Init(int petId, bool pauseGame = false, Action callback = nullptr);
    void OnConfirmButtonClick();
    void Close() override;

private:
    engine::Task Reveal();
    // The shown pet's level; 1 for a pet the rules do not know.
    int Level() const;

    std::shared_ptr<UserPet> _userPet;
    bool _pauseGame = false;
    Action _callback;
};

}  // namespace kvx
