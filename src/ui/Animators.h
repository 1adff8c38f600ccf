/*
 * Pairs sets of animation names with thin component classes that inherit their playback from
 * BaseAnimator. A caller takes a constant from a holder and passes it to PlayAnimation, where it
 * is plain text: no type ties a holder to its animator, so a name from the wrong holder still
 * compiles. The overload that plays a list takes std::string elements, so a constant must be
 * converted explicitly there. The naming macro is undefined after the last holder, so new holders
 * belong above that point.
 */
#pragma once
// The animator kinds of the game and, for each, the holder of the animation names the game plays on it
// (the skeleton data of such an object must have animations of these names). A holder's constant has
// its own name as its value. Kinds whose data comes with a typed Init build the resource path from it;
// the others get their skeleton data in the scene.

#include "ui/BaseAnimator.h"

#include "engine/core/Reflection.h"

#include <string_view>

namespace kvx {

// One animation name: a constant whose value is its name.
#define KVX_ANIMATION_NAME(name) static constexpr std::string_view name = #name

// The macro turns the identifier into the text, so renaming a constant also changes the animation
// asked for. None is an ordinary name here and is looked up like the rest; clearing the track is
// the work of BaseAnimator::StopAnimation. BallBuffAnimationType inherits these names, so a change
// here reaches it too.
struct TransitionAnimationType {
    KVX_ANIMATION_NAME(None);
    KVX_ANIMATION_NAME(TransitionIn);
    KVX_ANIMATION_NAME(TransitionIn2);
    KVX_ANIMATION_NAME(Idle);
    KVX_ANIMATION_NAME(Loop);
    KVX_ANIMATION_NAME(Loop2);
    KVX_ANIMATION_NAME(TransitionOut);
    KVX_ANIMATION_NAME(TransitionOut2);
};

// Not every pair of states has a transition: there are State1To2, State1To3, State2To3 and
// State3To4, but no State1To4 or State2To4. Collect names exist for states 2 to 4 only. Code that
// builds a name from numbers must keep to these.
struct NodeAnimationType {
    KVX_ANIMATION_NAME(State1);
    KVX_ANIMATION_NAME(State2);
    KVX_ANIMATION_NAME(State3);
    KVX_ANIMATION_NAME(State4);
    KVX_ANIMATION_NAME(State1Base);
    KVX_ANIMATION_NAME(State1To2);
    KVX_ANIMATION_NAME(State1To3);
    KVX_ANIMATION_NAME(State2To3);
    KVX_ANIMATION_NAME(State3To4);
    KVX_ANIMATION_NAME(State1ToAttack);
    KVX_ANIMATION_NAME(State1ToInactive);
    KVX_ANIMATION_NAME(State2Collect);
    KVX_ANIMATION_NAME(State3Collect);
    KVX_ANIMATION_NAME(State4Collect);
    KVX_ANIMATION_NAME(Move);
    KVX_ANIMATION_NAME(MoveBack);
    KVX_ANIMATION_NAME(Jump);
    KVX_ANIMATION_NAME(MoveWithReward);
    KVX_ANIMATION_NAME(MoveBackWithReward);
    KVX_ANIMATION_NAME(MoveToInactive);
    KVX_ANIMATION_NAME(MoveBackToInactive);
    KVX_ANIMATION_NAME(Inactive);
    KVX_ANIMATION_NAME(InactiveToMove);
    KVX_ANIMATION_NAME(InactiveToState1);
    KVX_ANIMATION_NAME(Attack);
    KVX_ANIMATION_NAME(AttackToState1);
    KVX_ANIMATION_NAME(Fire);
    KVX_ANIMATION_NAME(Damaged);
    KVX_ANIMATION_NAME(Damaged2);
};

// The numbering is uneven. Idle1 has no numbered transitions beside it, while 2, 3 and 4 each have
// an in, an idle and an out. The MP names exist for 2 to 4 only, so a prefix put before Idle1
// gives a name that is not listed.
struct SlotAnimationType {
    KVX_ANIMATION_NAME(None);
    KVX_ANIMATION_NAME(Idle);
    KVX_ANIMATION_NAME(TransitionIn);
    KVX_ANIMATION_NAME(TransitionOut);
    KVX_ANIMATION_NAME(Idle1);
    KVX_ANIMATION_NAME(TransitionIn2);
    KVX_ANIMATION_NAME(Idle2);
    KVX_ANIMATION_NAME(TransitionOut2);
    KVX_ANIMATION_NAME(TransitionIn3);
    KVX_ANIMATION_NAME(Idle3);
    KVX_ANIMATION_NAME(TransitionOut3);
    KVX_ANIMATION_NAME(TransitionIn4);
    KVX_ANIMATION_NAME(Idle4);
    KVX_ANIMATION_NAME(TransitionOut4);
    KVX_ANIMATION_NAME(MPTransitionIn2);
    KVX_ANIMATION_NAME(MPIdle2);
    KVX_ANIMATION_NAME(MPTransitionOut2);
    KVX_ANIMATION_NAME(MPTransitionIn3);
    KVX_ANIMATION_NAME(MPIdle3);
    KVX_ANIMATION_NAME(MPTransitionOut3);
    KVX_ANIMATION_NAME(MPTransitionIn4);
    KVX_ANIMATION_NAME(MPIdle4);
    KVX_ANIMATION_NAME(MPTransitionOut4);
};

// Idle and Jump have the same text in other holders; which animation plays depends on the skeleton
// data of the animator that gets the name.
struct PetAnimationType {
    KVX_ANIMATION_NAME(Idle);
    KVX_ANIMATION_NAME(Feed);
    KVX_ANIMATION_NAME(Jump);
    KVX_ANIMATION_NAME(Active);
};

// Premium comes last, after One or Multiple: OpenOnePremium, OpenMultiplePremium.
struct ChestAnimationType {
    KVX_ANIMATION_NAME(Loop);
    KVX_ANIMATION_NAME(OpenOne);
    KVX_ANIMATION_NAME(OpenMultiple);
    KVX_ANIMATION_NAME(OpenOnePremium);
    KVX_ANIMATION_NAME(OpenMultiplePremium);
    KVX_ANIMATION_NAME(None);
};

struct NodeActionAnimationType {
    KVX_ANIMATION_NAME(Upgrade);
    KVX_ANIMATION_NAME(Repair);
};

struct ObstacleAnimationType {
    KVX_ANIMATION_NAME(State1);
    KVX_ANIMATION_NAME(Move);
    KVX_ANIMATION_NAME(MoveBack);
};

struct AttackAnimationType {
    KVX_ANIMATION_NAME(Attack);
    KVX_ANIMATION_NAME(TransitionIn);
};

// The place of the rage number varies: it ends IdleToRage1 and RageToStunned1 but stands inside
// Rage1ToIdle. Stunned has no number and serves all three.
struct BossAnimationType {
    KVX_ANIMATION_NAME(Intro);
    KVX_ANIMATION_NAME(Idle);
    KVX_ANIMATION_NAME(Move);
    KVX_ANIMATION_NAME(Attack);
    KVX_ANIMATION_NAME(Defeat);
    KVX_ANIMATION_NAME(Jump);
    KVX_ANIMATION_NAME(Drop);
    KVX_ANIMATION_NAME(IdleToRage1);
    KVX_ANIMATION_NAME(IdleToRage2);
    KVX_ANIMATION_NAME(IdleToRage3);
    KVX_ANIMATION_NAME(Rage1);
    KVX_ANIMATION_NAME(Rage2);
    KVX_ANIMATION_NAME(Rage3);
    KVX_ANIMATION_NAME(Rage1ToIdle);
    KVX_ANIMATION_NAME(Rage2ToIdle);
    KVX_ANIMATION_NAME(Rage3ToIdle);
    KVX_ANIMATION_NAME(RageToStunned1);
    KVX_ANIMATION_NAME(RageToStunned2);
    KVX_ANIMATION_NAME(RageToStunned3);
    KVX_ANIMATION_NAME(Stunned);
};

// The transition names, and those of the three buff colours.
struct BallBuffAnimationType : TransitionAnimationType {
    // The colour number is the last digit, from 1 to 3. The inherited TransitionIn2 and Loop2 are
    // separate names and do not belong to colour 2.
    KVX_ANIMATION_NAME(ColorTransitionIn1);
    KVX_ANIMATION_NAME(ColorLoop1);
    KVX_ANIMATION_NAME(ColorTransitionOut1);
    KVX_ANIMATION_NAME(ColorTransitionIn2);
    KVX_ANIMATION_NAME(ColorLoop2);
    KVX_ANIMATION_NAME(ColorTransitionOut2);
    KVX_ANIMATION_NAME(ColorTransitionIn3);
    KVX_ANIMATION_NAME(ColorLoop3);
    KVX_ANIMATION_NAME(ColorTransitionOut3);
};

// The names spell the number out and stay singular, as in TwoCrown, so a count has to be mapped to
// a name and cannot be appended.
struct CrownAnimationType {
    KVX_ANIMATION_NAME(NoCrown);
    KVX_ANIMATION_NAME(OneCrown);
    KVX_ANIMATION_NAME(TwoCrown);
    KVX_ANIMATION_NAME(ThreeCrown);
};

#undef KVX_ANIMATION_NAME

// Adds no Init of its own, so a caller gives the base Init a path or lets the first play
// initialise it with the data already set.
class TransitionAnimator final : public BaseAnimator {
    QV_COMPONENT(TransitionAnimator)
};

// The using line keeps the path overload visible, which the Init with ids would otherwise hide.
// The automatic Init on first play passes an empty path, so the data for an id is loaded only when
// this typed Init is called.
class NodeAnimator final : public BaseAnimator {
    QV_COMPONENT(NodeAnimator)
public:
    using BaseAnimator::Init;
    // "Animations/SkeletonData/Map<mapId>/<nodeId>_<level>_SkeletonData".
    void Init(int mapId, int nodeId, int level);
};

// The override would hide the base overload that plays a list; the using line keeps it callable.
// The defaults are repeated because C++ takes default arguments from the static type of the call.
class SlotAnimator final : public BaseAnimator {
    QV_COMPONENT(SlotAnimator)
public:
    using BaseAnimator::PlayAnimation;
    // The base operation, unchanged.
    void PlayAnimation(std::string_view animation, bool loop, Callback completeCallback = nullptr,
                       Callback startCallback = nullptr) override;
};

class PetAnimator final : public BaseAnimator {
    QV_COMPONENT(PetAnimator)
public:
    using BaseAnimator::Init;
    // "Animations/SkeletonData/Pet/pet_<petId>_SkeletonData".
    void Init(int petId);
};

class ChestAnimator final : public BaseAnimator {
    QV_COMPONENT(ChestAnimator)
public:
    using BaseAnimator::Init;
    // "Animations/SkeletonData/Chest/chest_<chestId>_SkeletonData".
    void Init(int chestId);
};

class NodeActionAnimator final : public BaseAnimator {
    QV_COMPONENT(NodeActionAnimator)
};

class ObstacleAnimator final : public BaseAnimator {
    QV_COMPONENT(ObstacleAnimator)
};

class AttackAnimator final : public BaseAnimator {
    QV_COMPONENT(AttackAnimator)
};

class BossAnimator final : public BaseAnimator {
    QV_COMPONENT(BossAnimator)
};

// Derives straight from BaseAnimator; only its name holder extends the transition one.
class BallBuffAnimator final : public BaseAnimator {
    QV_COMPONENT(BallBuffAnimator)
};

class CrownAnimator final : public BaseAnimator {
    QV_COMPONENT(CrownAnimator)
};

// Registers every animator kind with the content's type registry.
void RegisterAnimatorTypes(engine::TypeRegistry& types);

}  // namespace kvx
