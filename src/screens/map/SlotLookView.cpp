/*
 * Compares the animator's current animation with the last one handled in each LateUpdate and
 * changes the picture only when the name differs.
 */
#include "screens/map/SlotLookView.h"

#include "engine/core/GameObject.h"
#include "engine/render/Atlas.h"
#include "ui/ViewManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(SlotLookView) {
    QV_BASE(BaseView);
    QV_FIELD(Animator);
    QV_FIELD(Look);
}

std::string SlotLookView::SpriteOf(std::string_view animation) {
    // The exit is ruled out first, so its name gives no sprite even if it ends in a digit. "Idle3"
    // gives "slot_look_3".
    if (animation.empty() || animation.find("TransitionOut") != std::string_view::npos) return {};
    const char rarity = animation.back();
    if (rarity < '1' || rarity > '4') return {};
    const bool mapPiece = animation.starts_with("MP");
    return std::string(mapPiece ? "slot_look_mp_" : "slot_look_") + rarity;
}

void SlotLookView::LateUpdate() {
    if (!Animator || !Look) return;
    const std::optional<std::string>& current = Animator->CurrentAnimation;
    const std::string_view animation = current ? std::string_view(*current) : std::string_view();
    // An unset shown_ differs from an empty name, so the first pass goes on even with nothing
    // playing and hides the image.
    if (shown_ && *shown_ == animation) return;
    shown_ = std::string(animation);
    const std::string sprite = SpriteOf(animation);
    Look->GetGameObject().SetActive(!sprite.empty());
    auto* views = ViewManager();
    if (!sprite.empty() && views && views->MapUIAtlas) Look->SetSprite(views->MapUIAtlas->GetSprite(sprite));
}

}  // namespace kvx
