#pragma once
// A colour box of the colour boss fight (the world pool's template "Dungeon4ColorBox"): thrown by its
// Dungeon4 onto a box spot, it flies (collider off), lies ("Loop", its trigger on) until the dungeon
// ball enters it or a rage ends, and leaves: collected ("TransitionOut2": the ball takes the box's colour,
// UserService.ApplyPowerUp(Color, colour, 1)) or removed ("TransitionOut", only while lying). When its
// leaving animation has played it hands itself back to its Dungeon4 (once per life). Its skeleton is
// that of its colour, "Animations/SkeletonData/Map4/dungeon_4_buff_" + colour + "_SkeletonData".

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "ui/Animators.h"
#include "ui/base/BaseView.h"

#include <string>
#include <string_view>

namespace kvx {

class Dungeon4;

class Dungeon4ColorBox : public BaseView {
    QV_COMPONENT(Dungeon4ColorBox)

public:
    static constexpr std::string_view kTemplate = "Dungeon4ColorBox";
    static constexpr std::string_view kSkeletonPrefix = "Animations/SkeletonData/Map4/dungeon_4_buff_";
    static constexpr std::string_view kSkeletonSuffix = "_SkeletonData";

    engine::Ref<engine::Collider2D> Collider2D;
    engine::Ref<TransitionAnimator> ColorBoxAnimator;

    // The skeleton path of the boxes of `color`.
    static std::string SkeletonPath(int color);

    // Every field anew (the object comes from the pool): collider off, the colour's skeleton, "Loop".
    void Init(::kvx::Dungeon4* dungeon, int color);
    void EnableCollider();
    // Removal at a rage's end: only while lying (collider on).
    void PlayDespawnAnimation();
    void OnTriggerEnter2D(engine::GameObject& other) override { Collect(other); }
    void OnCollisionEnter2D(engine::GameObject& other) override { Collect(other); }

    int Color() const { return _color; }
    bool IsLying() const { return Collider2D && Collider2D->Enabled(); }

private:
    void Collect(engine::GameObject& other);
    // Plays the leaving `animation` once, then hands the box back to its Dungeon4.
    void Leave(std::string_view animation);

    engine::Ref<::kvx::Dungeon4> _dungeon;
    int _color = 0;
    // Counts the Init calls, so that a leave of an earlier life never despawns a reused object.
    int _life = 0;
};

}  // namespace kvx
