#pragma once
// The pooled coin effects: floating coin amounts over the buildings that pay and coin pops. Each is a
// view on the template of the same name in the loaded mode's UI pool; its caller spawns it with
// UISpawnPoolManager.SpawnWorldPos and calls Init, and the effect plays by itself (every one starts with
// "SFX_coin" and plays "TransitionIn" once) and goes back to its pool when it ends (PooledEffectView).
// They run in game time: one spawned while game time is stopped stands until it runs again, except
// the last fade of the coin pop, which runs in real time.
//
// - EarnCoinTextView.Init(coins, callback): the amount "n0" ("1,500") fades in within 0.05 s and the
//   effect rises 40 (local units) in 0.6 s (OutQuad); then it goes back to the pool and the callback
//   runs. The coins of a building that pays per hit, of the walker, the collectibles, the toggles.
// - EarnCoinText2View.Init(coins): the same fade-in; its text starts at anchored y 40 and rises to 100 in
//   1.1 s (OutQuad). The coins of a building whose reward needs several hits.
// - EarnCoinView.Init(spawnPos): a coin at the world position that rises 0.8 in 0.4 s (OutQuad), then
//   fades out in 0.05 s of real time. The frenzy coins of a building hit by a frenzy ball.
// - EarnCoin2View.Init(): a coin that plays "TransitionIn" where it was spawned and goes when that has
//   played. A building stolen from in a steal.
//
// The rect the floating texts move is looked up at their first Init and kept.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/Animators.h"
#include "ui/effects/PooledEffectView.h"

#include <functional>
#include <string_view>

namespace kvx {

inline constexpr std::string_view kCoinSound = "SFX_coin";

class EarnCoinTextView : public PooledEffectView {
    QV_COMPONENT(EarnCoinTextView)

public:
    static constexpr std::string_view kTemplateName = "EarnCoinTextView";
    static constexpr float kFadeInSeconds = 0.05f;
    static constexpr float kRise = 40;  // local units
    static constexpr float kRiseSeconds = 0.6f;

    // Set on the template.
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<::kvx::TransitionAnimator> TransitionAnimator;
    engine::Ref<engine::Text> CoinText;

    void Init(int coinAmount, std::function<void()> callback = nullptr);

private:
    engine::Ref<engine::Transform> _rectTransform;  // its own
    std::function<void()> _callback;
};

class EarnCoinText2View : public PooledEffectView {
    QV_COMPONENT(EarnCoinText2View)

public:
    static constexpr std::string_view kTemplateName = "EarnCoinText2View";
    static constexpr float kFadeInSeconds = 0.05f;
    static constexpr float kStartY = 40;  // anchored y of the text
    static constexpr float kEndY = 100;
    static constexpr float kRiseSeconds = 1.1f;

    // Set on the template.
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<::kvx::TransitionAnimator> TransitionAnimator;
    engine::Ref<engine::Text> CoinText;

    void Init(int coinAmount);

private:
    engine::Ref<engine::RectTransform> _rectTransform;  // CoinText's
};

class EarnCoinView : public PooledEffectView {
    QV_COMPONENT(EarnCoinView)

public:
    static constexpr std::string_view kTemplateName = "EarnCoinView";
    static constexpr float kRise = 0.8f;  // world units
    static constexpr float kRiseSeconds = 0.4f;
    static constexpr float kFadeOutSeconds = 0.05f;  // real time

    // Set on the template.
    engine::Ref<::kvx::TransitionAnimator> TransitionAnimator;

    void Init(engine::Vec3 spawnPos);
};

class EarnCoin2View : public PooledEffectView {
    QV_COMPONENT(EarnCoin2View)

public:
    static constexpr std::string_view kTemplateName = "EarnCoin2View";

    // Set on the template.
    engine::Ref<::kvx::TransitionAnimator> TransitionAnimator;

    void Init();
};

}  // namespace kvx
