#pragma once
// The screens' part of start-up: the wiring of every screen's scenes added to the view manager's table
// (the main scene's panels of the screens among them) and the collections' panels given to it. The
// start-up root (src/app/) calls it once for the main scene's view manager, before its Init.

namespace kvx {

class ViewManager;

void RegisterScreens(ViewManager& views);

}  // namespace kvx
