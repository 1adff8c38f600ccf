#pragma once
// The developer tools' part of start-up: the cheat panel's wiring in the map scene and the map report's
// wiring, added to the view manager's table. The start-up root (src/app/) calls it once, after
// RegisterScreens, before the view manager's Init.

namespace kvx {

class ViewManager;

void RegisterDevtools(ViewManager& views);

}  // namespace kvx
