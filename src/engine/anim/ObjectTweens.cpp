/*
 * Builds tweens for engine objects by pairing a way to read a property with a way to write it.
 * Whole transform vectors go through a small driver object, single coordinates through a read,
 * change and write of the full vector, and the other properties through getter and setter
 * closures. Jumps, shakes and rotations use the manager's own makers. Drivers and closures hold
 * plain references or pointers to the target, so every route also sets a liveness check, which
 * must be asked before they run.
 */
#include "engine/anim/ObjectTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/anim/SkeletonComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Transform.h"

namespace engine {

// The closure keeps the target's token and not the target, so it can still be asked after the
// object is gone; the token's null object pointer is the answer then.
std::function<bool()> AliveWhile(const Object& target) {
    return [token = target.Token()] { return token->object != nullptr; };
}

namespace {

TweenManager& TweensOf(const Component& target) { return target.GetPlatform().GetTweens(); }

// The Vec3s of a transform that tweens move as a whole.
enum class TransformVec3 { Position, LocalPosition, LocalScale };

// Moves one Vec3 of a transform from where it stands to `end`, calling its setter directly (the tweens
// of the board's objects run every frame).
class TransformVec3Driver final : public TweenDriver {
public:
    // Only the destination is fixed here; start_ gets its value in Begin, which must therefore run
    // before Apply.
    TransformVec3Driver(Transform& target, TransformVec3 which, Vec3 end) : target_(target), which_(which), end_(end) {}

    // Reading the start now means that a transform moved between the making of the tween and its
    // beginning is still picked up from where it stands.
    void Begin() override { start_ = Read(); }
    void Apply(float progress) override { Write(TweenLerp(start_, end_, progress)); }
    // Writes the destination itself and not an interpolated value, so rounding can't leave the
    // transform slightly off.
    void ApplyEnd() override { Write(end_); }

private:
    Vec3 Read() const {
        switch (which_) {
            case TransformVec3::Position: return target_.Position();
            case TransformVec3::LocalPosition: return target_.LocalPosition();
            case TransformVec3::LocalScale: return target_.LocalScale();
        }
        // Not reached for the three enumerators; it gives the function a value on every path.
        return {};
    }
    void Write(Vec3 v) {
        switch (which_) {
            case TransformVec3::Position: target_.SetPosition(v); return;
            case TransformVec3::LocalPosition: target_.SetLocalPosition(v); return;
            case TransformVec3::LocalScale: target_.SetLocalScale(v); return;
        }
    }

    Transform& target_;  // the tween dies before it would touch a destroyed one
    TransformVec3 which_;
    Vec3 start_;
    Vec3 end_;
};

// A tween over one Vec3 of `target` (its world or local position, or its scale).
std::shared_ptr<Tweener> TweenVec3(Transform& target, TransformVec3 which, Vec3 end, float duration) {
    // The tween writes all three coordinates at each step, so it overwrites what an axis tween on
    // the same vector wrote before it. Use axis tweens together when coordinates must move
    // independently.
    return TweensOf(target)
        .Drive(std::make_unique<TransformVec3Driver>(target, which, end), duration)
        ->SetLiveness(AliveWhile(target));
}

// A tween over one coordinate (0 x, 1 y, 2 z) of a Vec3 of `target`; the other coordinates are read
// afresh at every step, so other tweens may move them meanwhile.
std::shared_ptr<Tweener> TweenAxis(Transform& target, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3),
                                   int axis, float end, float duration) {
    // The closures outlive this call and hold only this pointer; the liveness check that
    // TweenValue adds is what guards it.
    Transform* t = &target;
    // Returns a reference so that the same helper serves for reading and for writing. An axis
    // other than 0 or 1 means z.
    auto field = [axis](Vec3& v) -> float& { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
    return TweenValue<float>(
        target,
        [t, get, field] {
            Vec3 v = (t->*get)();
            return field(v);
        },
        [t, get, set, field](float x) {
            // With x and y tweens on (1, 2, 0), the x step may write (1.5, 2, 0); the y step then
            // reads 1.5 back and writes (1.5, 2.5, 0), so neither undoes the other.
            Vec3 v = (t->*get)();
            field(v) = x;
            (t->*set)(v);
        },
        end, duration);
}

// The flag picks the coordinate: true for y, false for x.
std::shared_ptr<Tweener> TweenAnchorAxis(RectTransform& target, bool y, float end, float duration) {
    RectTransform* r = &target;
    return TweenValue<float>(
        target, [r, y] { return y ? r->AnchoredPosition().y : r->AnchoredPosition().x; },
        [r, y](float v) {
            // The other coordinate is read again at each step, so x and y tweens can run side by
            // side on one rect.
            Vec2 p = r->AnchoredPosition();
            (y ? p.y : p.x) = v;
            r->SetAnchoredPosition(p);
        },
        end, duration);
}

// The member pointers decide the space: the callers pass either the world or the local pair, and
// both must be of the same space or the start and the writes would disagree.
std::shared_ptr<Tweener> Jump(Transform& target, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3),
                              Vec3 end, float power, int jumps, float duration, bool snapping) {
    Transform* t = &target;
    return TweensOf(target)
        .Jump([t, get] { return (t->*get)(); }, [t, set](Vec3 v) { (t->*set)(v); }, end, power, jumps, duration,
              snapping)
        ->SetLiveness(AliveWhile(target));
}

}  // namespace

std::shared_ptr<Tweener> TweenMove(Transform& target, Vec3 end, float duration) {
    return TweenVec3(target, TransformVec3::Position, end, duration);
}

// Works in world space: under a rotated parent, a change of world x alone may alter several local
// coordinates.
std::shared_ptr<Tweener> TweenMoveX(Transform& target, float x, float duration) {
    return TweenAxis(target, &Transform::Position, &Transform::SetPosition, 0, x, duration);
}

std::shared_ptr<Tweener> TweenMoveY(Transform& target, float y, float duration) {
    return TweenAxis(target, &Transform::Position, &Transform::SetPosition, 1, y, duration);
}

std::shared_ptr<Tweener> TweenLocalMove(Transform& target, Vec3 end, float duration) {
    return TweenVec3(target, TransformVec3::LocalPosition, end, duration);
}

std::shared_ptr<Tweener> TweenLocalMoveY(Transform& target, float y, float duration) {
    return TweenAxis(target, &Transform::LocalPosition, &Transform::SetLocalPosition, 1, y, duration);
}

std::shared_ptr<Tweener> TweenJump(Transform& target, Vec3 end, float power, int jumps, float duration,
                                   bool snapping) {
    return Jump(target, &Transform::Position, &Transform::SetPosition, end, power, jumps, duration, snapping);
}

std::shared_ptr<Tweener> TweenLocalJump(Transform& target, Vec3 end, float power, int jumps, float duration,
                                        bool snapping) {
    return Jump(target, &Transform::LocalPosition, &Transform::SetLocalPosition, end, power, jumps, duration,
                snapping);
}

// Shakes the local position, so a parent can go on moving while its child shakes.
std::shared_ptr<Tweener> TweenShakePosition(Transform& target, float duration, Vec3 strength, int vibrato,
                                            float randomness, bool snapping, bool fadeOut) {
    Transform* t = &target;
    return TweensOf(target)
        .Shake([t] { return t->LocalPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, duration, strength,
               vibrato, randomness, snapping, fadeOut)
        ->SetLiveness(AliveWhile(target));
}

// Sets the three axes to the same value and does not multiply: a scale of (1, 3, 1) tweened to 2
// ends at (2, 2, 2), losing its proportions.
std::shared_ptr<Tweener> TweenScale(Transform& target, float end, float duration) {
    return TweenScale(target, Vec3{end, end, end}, duration);
}

std::shared_ptr<Tweener> TweenScale(Transform& target, Vec3 end, float duration) {
    return TweenVec3(target, TransformVec3::LocalScale, end, duration);
}

// The y and z scales are kept as they stand at each step, so this can run beside TweenScaleY.
std::shared_ptr<Tweener> TweenScaleX(Transform& target, float x, float duration) {
    return TweenAxis(target, &Transform::LocalScale, &Transform::SetLocalScale, 0, x, duration);
}

std::shared_ptr<Tweener> TweenScaleY(Transform& target, float y, float duration) {
    return TweenAxis(target, &Transform::LocalScale, &Transform::SetLocalScale, 1, y, duration);
}

// Each step writes x and y as 0, so this suits transforms that turn about z alone. The start is
// the angle as read back: one set to -10 degrees starts from 350.
std::shared_ptr<Tweener> TweenLocalRotateZ(Transform& target, float endDegrees, float duration, RotateMode mode) {
    Transform* t = &target;
    return TweensOf(target)
        .ToAngle([t] { return t->LocalEulerAngles().z; }, [t](float z) { t->SetLocalEulerAngles({0, 0, z}); },
                 endDegrees, duration, mode)
        ->SetLiveness(AliveWhile(target));
}

// Writes both coordinates at each step, so it competes with TweenAnchorPosX or TweenAnchorPosY on
// the same rect.
std::shared_ptr<Tweener> TweenAnchorPos(RectTransform& target, Vec2 end, float duration) {
    RectTransform* r = &target;
    return TweenValue<Vec2>(
        target, [r] { return r->AnchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, end, duration);
}

std::shared_ptr<Tweener> TweenAnchorPosX(RectTransform& target, float x, float duration) {
    return TweenAnchorAxis(target, false, x, duration);
}

std::shared_ptr<Tweener> TweenAnchorPosY(RectTransform& target, float y, float duration) {
    return TweenAnchorAxis(target, true, y, duration);
}

std::shared_ptr<Tweener> TweenSizeDelta(RectTransform& target, Vec2 end, float duration) {
    RectTransform* r = &target;
    return TweenValue<Vec2>(
        target, [r] { return r->SizeDelta(); }, [r](Vec2 v) { r->SetSizeDelta(v); }, end, duration);
}

// The closures hold the component and ask it for its skeleton at each step, so they never keep a
// reference to a skeleton across frames. The liveness is that of the component.
std::shared_ptr<Tweener> TweenSkeletonColor(SkeletonComponent& target, Color end, float duration) {
    SkeletonComponent* s = &target;
    return TweenValue<Color>(
        target, [s] { return s->GetSkeleton().GetColor(); }, [s](Color c) { s->GetSkeleton().SetColor(c); }, end,
        duration);
}

std::shared_ptr<Tweener> TweenSkeletonAlpha(SkeletonComponent& target, float end, float duration) {
    SkeletonComponent* s = &target;
    return TweenValue<float>(
        target, [s] { return s->GetSkeleton().Alpha(); }, [s](float a) { s->GetSkeleton().SetAlpha(a); }, end,
        duration);
}

// Goes through the component's own colour, where TweenSkeletonColor goes through the colour of the
// skeleton inside.
std::shared_ptr<Tweener> TweenGraphicColor(UISkeletonComponent& target, Color end, float duration) {
    UISkeletonComponent* u = &target;
    return TweenValue<Color>(
        target, [u] { return u->GetColor(); }, [u](Color c) { u->SetColor(c); }, end, duration);
}

// The end colour carries an alpha too; to tint without fading, pass the present alpha in it.
std::shared_ptr<Tweener> TweenColor(Graphic& target, Color end, float duration) {
    Graphic* g = &target;
    return TweenValue<Color>(
        target, [g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, end, duration);
}

std::shared_ptr<Tweener> TweenAlpha(Graphic& target, float end, float duration) {
    Graphic* g = &target;
    return TweenValue<float>(
        target, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, end, duration);
}

// The end is handed on as given, with no range check here.
std::shared_ptr<Tweener> TweenFillAmount(Image& target, float end, float duration) {
    Image* i = &target;
    return TweenValue<float>(
        target, [i] { return i->FillAmount(); }, [i](float f) { i->SetFillAmount(f); }, end, duration);
}

std::shared_ptr<Tweener> TweenAlpha(CanvasGroup& target, float end, float duration) {
    CanvasGroup* g = &target;
    return TweenValue<float>(
        target, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, end, duration);
}

std::shared_ptr<Tweener> TweenColor(SpriteRenderer& target, Color end, float duration) {
    SpriteRenderer* r = &target;
    return TweenValue<Color>(
        target, [r] { return r->GetColor(); }, [r](Color c) { r->SetColor(c); }, end, duration);
}

// A sprite's alpha is part of its colour, so each step reads the colour, replaces a and writes it
// back: (1, 0, 0, 1) at alpha 0.5 becomes (1, 0, 0, 0.5). A TweenColor on the same sprite writes
// alpha as well, so the two compete when run together.
std::shared_ptr<Tweener> TweenAlpha(SpriteRenderer& target, float end, float duration) {
    SpriteRenderer* r = &target;
    return TweenValue<float>(
        target,
        [r] { return r->GetColor().a; },
        [r](float a) {
            Color c = r->GetColor();
            c.a = a;
            r->SetColor(c);
        },
        end, duration);
}

}  // namespace engine
