#pragma once
// Tweens of objects: shortcuts that move, jump, shake, scale and rotate transforms, place rect
// transforms, fade and tint skeletons, widgets and sprites, and value tweens bound to an owner. Each is made by the tween
// manager of its target's platform, starts at once in game time with the manager's default ease (the
// usual TweenOptions change that), and dies quietly once its target (or owner) is destroyed: it never
// touches a destroyed object and runs no completion.

#include "engine/core/Object.h"
#include "engine/Platform.h"
#include "engine/anim/TweenManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class SkeletonComponent;
class SpriteRenderer;
class Transform;
class UISkeletonComponent;

// A liveness predicate for tweens: true until `target` is destroyed.
std::function<bool()> AliveWhile(const Object& target);

// A value tween (float, Vec2, Vec3, Color, std::int64_t) through a getter and a setter, made by the
// owner's platform and bound to the owner's life. The owner is a component or a game object.
template <class T, class Owner>
    requires std::is_base_of_v<Object, Owner>
std::shared_ptr<Tweener> TweenValue(const Owner& owner, std::type_identity_t<std::function<T()>> getter,
                                    std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    return owner.GetPlatform()
        .GetTweens()
        .template To<T>(std::move(getter), std::move(setter), end, duration)
        ->SetLiveness(AliveWhile(owner));
}

// World position.
std::shared_ptr<Tweener> TweenMove(Transform& target, Vec3 end, float duration);
std::shared_ptr<Tweener> TweenMoveX(Transform& target, float x, float duration);
std::shared_ptr<Tweener> TweenMoveY(Transform& target, float y, float duration);
// Local position.
std::shared_ptr<Tweener> TweenLocalMove(Transform& target, Vec3 end, float duration);
std::shared_ptr<Tweener> TweenLocalMoveY(Transform& target, float y, float duration);
// Hops `jumps` times to `end` (world, or local for TweenLocalJump), each hop `power` high (negative:
// downwards).
std::shared_ptr<Tweener> TweenJump(Transform& target, Vec3 end, float power, int jumps, float duration,
                                   bool snapping = false);
std::shared_ptr<Tweener> TweenLocalJump(Transform& target, Vec3 end, float power, int jumps, float duration,
                                        bool snapping = false);
// Shakes the local position around where it stands and ends there (see MakeShakeDriver).
std::shared_ptr<Tweener> TweenShakePosition(Transform& target, float duration, Vec3 strength, int vibrato = 10,
                                            float randomness = 90, bool snapping = false, bool fadeOut = true);
// Local scale: uniform, per axis, or one axis.
std::shared_ptr<Tweener> TweenScale(Transform& target, float end, float duration);
std::shared_ptr<Tweener> TweenScale(Transform& target, Vec3 end, float duration);
std::shared_ptr<Tweener> TweenScaleX(Transform& target, float x, float duration);
std::shared_ptr<Tweener> TweenScaleY(Transform& target, float y, float duration);
// Local rotation about z, in degrees, from the angle as it reads back ([0, 360)).
std::shared_ptr<Tweener> TweenLocalRotateZ(Transform& target, float endDegrees, float duration,
                                           RotateMode mode = RotateMode::Absolute);

// Rect transforms.
std::shared_ptr<Tweener> TweenAnchorPos(RectTransform& target, Vec2 end, float duration);
std::shared_ptr<Tweener> TweenAnchorPosX(RectTransform& target, float x, float duration);
std::shared_ptr<Tweener> TweenAnchorPosY(RectTransform& target, float y, float duration);
std::shared_ptr<Tweener> TweenSizeDelta(RectTransform& target, Vec2 end, float duration);

// Skeletons: the skeleton's own colour and alpha, and a UI skeleton's graphic colour.
std::shared_ptr<Tweener> TweenSkeletonColor(SkeletonComponent& target, Color end, float duration);
std::shared_ptr<Tweener> TweenSkeletonAlpha(SkeletonComponent& target, float end, float duration);
std::shared_ptr<Tweener> TweenGraphicColor(UISkeletonComponent& target, Color end, float duration);

// Widgets (images and texts are graphics) and sprites: colour, alpha and an image's fill amount.
std::shared_ptr<Tweener> TweenColor(Graphic& target, Color end, float duration);
std::shared_ptr<Tweener> TweenAlpha(Graphic& target, float end, float duration);
std::shared_ptr<Tweener> TweenFillAmount(Image& target, float end, float duration);
std::shared_ptr<Tweener> TweenAlpha(CanvasGroup& target, float end, float duration);
std::shared_ptr<Tweener> TweenColor(SpriteRenderer& target, Color end, float duration);
std::shared_ptr<Tweener> TweenAlpha(SpriteRenderer& target, float end, float duration);

}  // namespace engine
