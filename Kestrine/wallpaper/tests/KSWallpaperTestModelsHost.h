#pragma once

#include "icons/KSModelsHost.h"

#include "toolkit/TKView.h"

// The shell above the wallpaper as its tests need it: nothing in front, no
// call, no editing, no rotation; tests override what they look at.
class KSWallpaperTestModelsHost : public KSModelsHost {
public:
    KSViewClass carDisplayIconImageViewClass() override { return KSViewClass::of<TKView>(); }
    std::shared_ptr<const KSIconBadgeViewClass> carDisplayIconBadgeViewClass() override { return nullptr; }
    double snapshotScale() override { return 0.75; }
    bool isInCall() override { return false; }
    std::vector<std::shared_ptr<KSApplication>> mainDisplayForegroundApplications() override { return {}; }
    int homeScreenRotationStyle() override { return 0; }
    bool isIconEditing() override { return false; }
    bool isUILocked() override { return false; }
    void addControlCenterObserver(const std::shared_ptr<CCUIControlCenterObserver>&) override {}
    void removeControlCenterObserver(const CCUIControlCenterObserver*) override {}
};
