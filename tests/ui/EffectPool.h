#pragma once
// A UI pool of the pooled earn effects for tests: the pool "EffectPool" with a template of each coin
// effect and the star, built in code (each effect's "TransitionIn" plays on its child "Look" from the
// skeleton data at a given resource path; the floating texts have their canvas group and coin text),
// and its manager known to the view manager as the active UI pool. The UI types must be registered: the
// pool clones its templates through them.

#include "engine/anim/SkeletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "ui/Animators.h"
#include "ui/ViewManager.h"
#include "ui/effects/EarnCoinViews.h"
#include "ui/effects/EarnStarView.h"
#include "ui/pool/SpawnPoolManager.h"

#include <string>
#include <vector>

namespace ui_testing {

struct EffectPool {
    EffectPool(kvx::ViewManager& views, std::string skeletonPath) : skeletonPath_(std::move(skeletonPath)) {
        auto& poolObject = engine::GameObject::Create("EffectPool");
        auto& holder = engine::GameObject::Create("Templates", &poolObject.GetTransform());
        holder.SetActive(false);
        pool = &poolObject.AddComponent<engine::ObjectPool>();
        Text<kvx::EarnCoinTextView>(holder);
        Text<kvx::EarnCoinText2View>(holder);
        Animated<kvx::EarnCoinView>(holder);
        Animated<kvx::EarnCoin2View>(holder);
        Animated<kvx::EarnStarView>(holder);
        manager = &engine::GameObject::Create("EffectPoolManager").AddComponent<kvx::UISpawnPoolManager>();
        manager->PoolName = "EffectPool";
        manager->Init();
        views.ActiveUIPoolManager = manager;
    }

    bool Pooled(const engine::Component& effect) const { return pool->IsPooled(effect.GetGameObject()); }
    // The effects of that kind playing under `parent`.
    template <class Effect>
    static std::vector<Effect*> Playing(const engine::Transform& parent) {
        std::vector<Effect*> found;
        for (const auto& child : parent.GetGameObject().Children())
            if (auto* effect = child->GetComponent<Effect>(); effect && child->ActiveSelf()) found.push_back(effect);
        return found;
    }

    engine::ObjectPool* pool = nullptr;
    kvx::UISpawnPoolManager* manager = nullptr;

private:
    template <class Effect>
    Effect& Animated(engine::GameObject& holder) {
        auto& o = engine::GameObject::Create(std::string(Effect::kTemplateName), &holder.GetTransform());
        auto& look = engine::GameObject::Create("Look", &o.GetTransform());
        look.AddComponent<engine::WorldSkeletonComponent>().skeletonDataPath = skeletonPath_;
        auto& effect = o.AddComponent<Effect>();
        effect.TransitionAnimator = &look.AddComponent<kvx::TransitionAnimator>();
        pool->templates.push_back(&o);
        return effect;
    }
    template <class Effect>
    void Text(engine::GameObject& holder) {
        Effect& effect = Animated<Effect>(holder);
        effect.CanvasGroup = &effect.GetGameObject().template AddComponent<engine::CanvasGroup>();
        auto& text = engine::GameObject::Create("CoinText", &effect.GetTransform(), engine::TransformKind::Rect);
        effect.CoinText = &text.template AddComponent<engine::Text>();
    }

    std::string skeletonPath_;
};

}  // namespace ui_testing
