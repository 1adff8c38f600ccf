#pragma once
// The chest of a chest animator: its skeleton loaded for the chest (ChestAnimator.Init(IconId)) and, on
// an object that shows its skeleton through an image, that image showing the chest's own icon
// "chest_" + IconId of the icon atlas (as the reward panels show it).

namespace kvx {

class ChestAnimator;
class ViewManager;

void LoadChestLook(ChestAnimator& animator, ViewManager* views, int iconId);

}  // namespace kvx
