#pragma once

#include "homescreen/KSFolderView.h"

#include <memory>
#include <set>
#include <string>

class KSDockIconListView;
class KSDockView;
class KSRootFolder;

// The view of the home screen's root folder: the pages with their page
// control over the dock, all inside the scaling view. Main thread only.
class KSRootFolderView final : public KSFolderView {
public:
    KSRootFolderView(std::shared_ptr<KSRootFolder> folder, TKInterfaceOrientation orientation,
                     std::shared_ptr<KSIconViewMap> viewMap);
    void _setUpRootFolderView();

    const std::shared_ptr<KSDockView>& dockView() const { return _dockView; }
    std::shared_ptr<KSDockIconListView> dockListView() const;

    // The dock's list where the dock is, else the current page's.
    std::shared_ptr<KSIconListView> iconListViewAtPoint(const Point& point) const override;
    void resetIconListViews() override;
    void tearDownListViews() override;
    void layoutIconListsDominoForceRelayout(double duration, bool domino, bool force) override;
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) override;
    // The pages never shrink into an icon.
    void fadeContentForMinificationFraction(double fraction) override;

    // While a reason is held the dock follows the fraction set from outside
    // (0 shown, 1 off screen); without one the fraction is ignored.
    void beginAnimatingDockOffscreenFractionForReason(const std::string& reason);
    void setDockOffscreenFraction(double fraction);
    void endAnimatingDockOffscreenFractionForReason(const std::string& reason);

protected:
    void _layoutSubviews() override;
    void _updateEditingStateAnimated(bool animated) override;

private:
    void _setDockOffscreenFraction(double fraction);

    std::shared_ptr<KSDockView> _dockView;
    std::set<std::string> _dockOffscreenProgressSettingReasons;
};
