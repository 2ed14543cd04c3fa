#pragma once

#include "base/KSRegisteredHost.h"
#include "icons/KSReusableViewMap.h"

#include <memory>
#include <vector>

class CCUIControlCenterObserver;
class KSApplication;
class KSFolderIcon;
class KSIconBadgeViewClass;

// What the icons and applications ask of the shell above them: the home
// screen opens and closes folders and knows whether it is editing, the car
// display draws icon images with its own view, the switcher sizes the
// snapshots, telephony knows about calls, the control centre tells of its
// transitions, the workspace knows what is in front and the home screen how
// it rotates. Without a host a folder icon opens nothing, every icon image
// takes the home screen's view, snapshots are scaled by 0.75, no call is up,
// nothing is edited, no control centre moves, no application is in front and
// the home screen never rotates.
class KSModelsHost : public KSRegisteredHost<KSModelsHost> {
public:
    virtual ~KSModelsHost() = default;

    // The home screen's expanded icon: the folder pushed, or the open one popped; animated.
    virtual void pushExpandedFolderIcon(const std::shared_ptr<KSFolderIcon>& icon) = 0;
    virtual void popExpandedFolderIcon() = 0;

    // The view class of icon images on the car display.
    virtual KSViewClass carDisplayIconImageViewClass() = 0;
    // The badge class of the car display's icons.
    virtual std::shared_ptr<const KSIconBadgeViewClass> carDisplayIconBadgeViewClass() = 0;

    // The scale of the downscaled snapshots the switcher shows.
    virtual double snapshotScale() = 0;

    // Whether a telephony manager exists and has a call up; none is made.
    virtual bool isInCall() = 0;

    // The applications that own foreground scenes on the main display.
    virtual std::vector<std::shared_ptr<KSApplication>> mainDisplayForegroundApplications() = 0;

    // 0 when the home screen never rotates, 1 on tablets, 2 on the larger phones.
    virtual int homeScreenRotationStyle() = 0;

    // Whether the home screen is in editing mode.
    virtual bool isIconEditing() = 0;

    // Whether the lock screen covers the shell now.
    virtual bool isUILocked() = 0;

    // The control centre's observers (held weakly).
    virtual void addControlCenterObserver(const std::shared_ptr<CCUIControlCenterObserver>& observer) = 0;
    virtual void removeControlCenterObserver(const CCUIControlCenterObserver* observer) = 0;
};
