#pragma once

#include "controlcenterui/CCUIControlCenterObserver.h"
#include "controlcenterui/CCUIControlCenterViewControllerDelegate.h"

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKDynamicItem.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>

class CCUIControlCenterModuleGridView;
class TKBackdropView;
class TKPanGestureRecognizer;
class TKTapGestureRecognizer;

// The sliding part of the panel, which a host's physics may move as one item.
class CCUIControlCenterContainerView final : public TKView, public TKDynamicItem {
public:
    CCUIControlCenterContainerView() = default;

    Point center() const override { return TKView::center(); }
    void setCenter(const Point& center) override { TKView::setCenter(center); }
    Rect bounds() const override { return TKView::bounds(); }
};

// The control-centre panel: a sheet of pages of quick settings that rises
// from the bottom edge of its view. The host decides how far it shows
// (setRevealPercentage: 0 closed, 1 open at the content height of the
// orientation, up to 1.5 pulled beyond); the panel keeps its platter there,
// hears the host's presentation as its first observer, and hands its own
// pans, taps outside the platter and backdrop updates to its delegate.
// Its first page holds the modules (CCUIMakeStandardModules) in a grid;
// each time it comes up, they take the host's system agent and read their
// state afresh. Full-screen modals shown inside it are closed one at a time by
// dismissModalFullScreenIfNeeded. Main thread only.
class CCUIControlCenterViewController final : public TKViewController,
                                              public CCUIControlCenterObserver,
                                              public TKGestureRecognizerDelegate {
public:
    static constexpr double kPortraitContentHeight = 420;
    static constexpr double kLandscapeContentHeight = 300;
    static constexpr long kNumberOfPages = 2;

    CCUIControlCenterViewController();
    ~CCUIControlCenterViewController() override;

    std::shared_ptr<CCUIControlCenterViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<CCUIControlCenterViewControllerDelegate> delegate) {
        _delegate = std::move(delegate);
    }

    double contentHeightForOrientation(TKInterfaceOrientation orientation) const;

    double revealPercentage() const { return _revealPercentage; }
    // Places the platter; a change of the backdrop is told to the delegate.
    void setRevealPercentage(double percentage);

    // The platter that slides, and the frame of its pages in the panel's view.
    const std::shared_ptr<CCUIControlCenterContainerView>& dynamicsContainerView();
    Rect platterContainerFrame();
    const std::shared_ptr<TKBackdropView>& backdropView();
    bool isAnimatingDynamically() const { return _animatingDynamically; }
    void setAnimatingDynamically(bool animating) { _animatingDynamically = animating; }

    // --- Full-screen modals inside the panel
    void presentModalFullScreen(std::shared_ptr<TKViewController> modal);
    bool hasModalFullScreen() const { return _modal != nullptr; }
    // Closes the modal shown, answering whether there was one.
    bool dismissModalFullScreenIfNeeded();

    // --- Pages
    long numberOfActivePages() const { return kNumberOfPages; }
    long currentPage() const { return _currentPage; }
    // A page out of range does nothing; the completion runs once the scroll ends.
    void scrollToPageAnimatedWithCompletion(long page, bool animated, std::function<void()> completion);
    // Ends a page scroll at once, at its destination.
    void abortAnimatedTransition();

    bool isPresented() const { return _presented; }
    // The grid of modules on the first page.
    const std::shared_ptr<CCUIControlCenterModuleGridView>& moduleGridView();
    // The panel's own gestures, for the host's tests and delegate.
    const std::shared_ptr<TKPanGestureRecognizer>& panGestureRecognizer() const { return _panRecognizer; }
    const std::shared_ptr<TKTapGestureRecognizer>& tapGestureRecognizer() const { return _tapRecognizer; }

    void loadView() override;

    // --- CCUIControlCenterObserver
    void controlCenterWillPresent() override;
    void controlCenterDidDismiss() override;

    // --- TKGestureRecognizerDelegate
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    // The pan that drags the panel leaves a slider's touches to the slider.
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                             const std::shared_ptr<TKTouch>& touch) override;

private:
    friend class CCUIControlCenterRootView;
    void _layoutPlatter();
    bool _isLandscape() const;
    double _contentHeight() const;
    void _finishPageScroll();

    std::weak_ptr<CCUIControlCenterViewControllerDelegate> _delegate;
    double _revealPercentage = 0;
    bool _animatingDynamically = false;
    bool _presented = false;
    std::shared_ptr<CCUIControlCenterContainerView> _containerView;
    std::shared_ptr<TKBackdropView> _backdropView;
    std::shared_ptr<TKView> _pagesView;
    std::shared_ptr<CCUIControlCenterModuleGridView> _moduleGridView;
    std::shared_ptr<TKViewController> _modal;
    std::shared_ptr<TKPanGestureRecognizer> _panRecognizer;
    std::shared_ptr<TKTapGestureRecognizer> _tapRecognizer;
    long _currentPage = 0;
    long _scrollTarget = -1;
    std::function<void()> _scrollCompletion;
};
