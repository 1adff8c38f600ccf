#pragma once
// What ui/ asks of the map screen (the MapPanelView of the "Map" scene, which implements it): the
// tutorial nudges, the steal target, the star glow the earned stars fly to, automatic launching, the
// panels of the map screen that the left menu and the map-complete banner open, and the entry popups
// that a bought pack's reveal hands back to. The view manager holds the screen as a ViewRef and answers
// it as MapScreen(), null while no map screen is loaded.

#include "rules/ClockServices.h"

namespace engine {
class Image;
}

namespace kvx {

class IMapScreen : public IAutoLaunchPanel {
public:
    // ---- tutorial nudges ----
    // The automatic-shooting, upgrade and launch hints, fading in over `tweenPeriod` s where they appear.
    virtual void CheckShowUIHint(float tweenPeriod) = 0;
    virtual void CheckHideLaunchHint() = 0;
    virtual void CheckShowAutoShootHint() = 0;
    // Shows the left menu button exactly when the initial tutorial is finished.
    virtual void UpdateLeftMenuButton() = 0;
    // True when they started their tutorial.
    virtual bool CheckStartEarnCardTutorial() = 0;
    virtual bool CheckStartPetTutorial() = 0;

    // ---- the steal target ----
    // Shows the next steal target.
    virtual void UpdateStealTarget() = 0;
    // Hides it (while the overlay plays its refresh).
    virtual void HideStealTarget() = 0;

    // ---- the star glow: the image the earned stars fly to, or null ----
    virtual engine::Image* StarGlow() = 0;

    // ---- panels and popups ----
    // The popup chain of the map's entry (the map-complete banner, a due tutorial, the pack offers, ...).
    virtual void CheckShowInitPopup() = 0;
    // The map selector staging the completion of map `completeMapId`.
    virtual void OpenMapSelector(int completeMapId) = 0;
    // The upgrade panel of the current map.
    virtual void OpenUpgradePanel() = 0;
    // The attacked notice when an attack is pending (its close reloads the map), else the history.
    virtual void OpenHistory() = 0;
};

}  // namespace kvx
