#pragma once
// What the game clock needs of the layers above the rules, as interfaces the rules own: the view
// manager's map auto-launch, the map screen that switches it off, and the local notifications. The view
// manager, the map screen and the notification service implement them; start-up registers the view
// manager and the notification service under these types too (besides their own), so the clock finds
// them in the service container without including a view or an online service.

namespace kvx {

// The map screen's launch button.
class IAutoLaunchPanel {
public:
    virtual ~IAutoLaunchPanel() = default;
    virtual void UpdateAutoLaunch(bool autoLaunch) = 0;
};

// The view manager as the clock sees it.
class IClockViewManager {
public:
    virtual ~IClockViewManager() = default;
    // True while the map screen launches balls by itself.
    virtual bool MapAutoLaunch() const = 0;
    // The map screen, or null while it is not loaded.
    virtual IAutoLaunchPanel* AutoLaunchPanel() const = 0;
};

// The local notifications as the clock sees them.
class IClockNotifications {
public:
    virtual ~IClockNotifications() = default;
    virtual void ScheduleLocalNotification() = 0;
    virtual void CancelLocalNotification() = 0;
};

}  // namespace kvx
