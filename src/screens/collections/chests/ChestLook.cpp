/*
 * Loads a chest's skeleton by icon id and, when a view manager is given and the animator's own
 * object carries an Image, sets its atlas sprite too.
 */
#include "screens/collections/chests/ChestLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "ui/Animators.h"
#include "ui/ViewManager.h"
#include "ui/reveal/RewardIcon.h"

namespace kvx {

void LoadChestLook(ChestAnimator& animator, ViewManager* views, int iconId) {
    animator.Init(iconId);
    if (views)
        if (auto* image = animator.GetGameObject().GetComponent<engine::Image>())
            ShowAtlasSprite(image, views->IconAtlas, ChestSpriteName(iconId));
}

}  // namespace kvx
