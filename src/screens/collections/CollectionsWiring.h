#pragma once
// The collections' part of start-up, called by RegisterScreens: the collections' panels given to the view
// manager (CollectionPanels), the main scene's wiring that finds the collections' panels of the main
// scene (the store and its pack panels, the chest and pet details, the chest reveals), and the daily
// spin's wiring.

namespace kvx {

class ViewManager;

void AddCollectionsWirings(ViewManager& views);

}  // namespace kvx
