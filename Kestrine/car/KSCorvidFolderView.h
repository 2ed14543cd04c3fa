#pragma once

#include "homescreen/KSFolderView.h"

#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>

class KSCorvidSessionConfiguration;
class TKButton;

// The pages of the car launcher: laid out beside the car status bar with
// margins that grow with the screen, round page dots below them and, on
// screens worked by touch at touch level 1, paging arrows either side of the
// dots. A single page does not scroll. Main thread only.
class KSCorvidFolderView final : public KSFolderView {
public:
    static constexpr const char* kSingleIconListScrollingReason = "SingleIconList-No-Scrolling-Necessary";
    // Interaction affordance bits of the car session.
    static constexpr std::uint64_t kInteractionAffordanceNonTouch = 1;
    static constexpr std::uint64_t kInteractionAffordanceTouchLevel1 = 2;
    static constexpr double kPageControlHeight = 35;

    // The configuration is required ("context must conform to KSCorvidSessionConfiguring").
    static std::shared_ptr<KSCorvidFolderView>
    make(std::shared_ptr<KSFolder> folder, TKInterfaceOrientation orientation,
         std::shared_ptr<KSIconViewMap> viewMap, std::shared_ptr<KSCorvidSessionConfiguration> configuration);
    // Use make.
    KSCorvidFolderView(std::shared_ptr<KSFolder> folder, TKInterfaceOrientation orientation,
                       std::shared_ptr<KSIconViewMap> viewMap,
                       std::shared_ptr<KSCorvidSessionConfiguration> configuration);

    bool buttonUXEnabled() const { return _buttonUXEnabled; }
    void setInteractionAffordances(std::uint64_t affordances);
    const std::shared_ptr<TKButton>& scrollLeftButton() const { return _scrollLeftButton; }
    const std::shared_ptr<TKButton>& scrollRightButton() const { return _scrollRightButton; }
    const EdgeInsets& listViewInsets() const { return _listViewInsets; }

    // The knob's focus goes on from one page to the next.
    bool shouldInstallFocusGuides() const override { return true; }
    void resetIconListViews() override;
    void updateIconListViews() override;

protected:
    void _layoutSubviews() override;
    void _updateIconListFrames() override;
    void _updatePageControlToIndex(std::int64_t index) override;
    double _offsetToCenterPageControlInSpaceForPageControl() const override { return 0; }
    // Car page dots at the scale of the view map's screen.
    std::shared_ptr<KSIconListPageControl> _newPageControl() const override;

private:
    void _setUpCorvidViews();
    void _updateScrollingForPageCount();

    const std::shared_ptr<KSCorvidSessionConfiguration> _configuration;
    bool _buttonUXEnabled = false;
    std::shared_ptr<TKButton> _scrollLeftButton;
    std::shared_ptr<TKButton> _scrollRightButton;
    Size _scrollButtonSize;
    EdgeInsets _listViewInsets;
    EdgeInsets _statusBarInsets;

    // The side margin of the pages in `bounds`.
    double _listViewSideInsetForBounds(const Rect& bounds) const;
    void _updateScrollButtonStatesForIndex(std::int64_t index);
    // The left (false) or right (true) arrow was pressed.
    void _scrollButtonPressed(bool right);
};
