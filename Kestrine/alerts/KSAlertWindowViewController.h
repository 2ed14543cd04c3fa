#pragma once

#include "graphics/Geometry.h"
#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>
#include <vector>

class KSAlert;
class KSAlertWindow;
class KSAlertWindowViewControllerDelegate;
class TKScreen;
class TKView;

// The root view controller of an alert window. It puts each newly active
// alert into the view-controller hierarchy, over the one in front when that
// one allows stacking it, else in its place, and sends the appearance
// callbacks itself. Main thread only.
class KSAlertWindowViewController : public TKViewController {
public:
    using TransitionBlock = std::function<void()>;

    // A missing screen is a programming error ("screen must be valid").
    explicit KSAlertWindowViewController(std::shared_ptr<TKScreen> screen);

    const std::shared_ptr<TKScreen>& screen() const { return _screen; }

    // The content view: the screen's bounds, clear, flexible width and height.
    void loadView() override;

    // Makes `alert` the active alert (nothing when it is already).
    void addAlertController(const std::shared_ptr<KSAlert>& alert);
    // The end of an alert's appearing transition; the base runs the block at once.
    virtual void
    performEndAppearanceToControllerWithTransitionBlock(const std::shared_ptr<KSAlert>& controller,
                                                        const TransitionBlock& block);
    void removeAlertController(const std::shared_ptr<KSAlert>& alert);
    // Just below the view of `alert` when it is a child alert with its view
    // loaded; else on top of the content view.
    void addViewToBeObscuredByAlert(const std::shared_ptr<TKView>& view,
                                    const std::shared_ptr<KSAlert>& alert);

    // The child view controllers, less the active alert.
    std::size_t stackedAlertCount() const;
    std::vector<std::shared_ptr<KSAlert>> stackedAlertsIncludingActiveAlert(bool includeActive) const;
    // The display view of a child alert that is not in front; nullptr otherwise.
    std::shared_ptr<TKView> stackedViewForAlert(const std::shared_ptr<KSAlert>& alert) const;

    virtual bool alertWindowCanAnimateInAlert(const KSAlertWindow& window,
                                              const std::shared_ptr<KSAlert>& alert) const;
    // Makes the window key and visible.
    virtual void noteAlertWindowDidDisplayAlert(const std::shared_ptr<KSAlertWindow>& window,
                                                const std::shared_ptr<KSAlert>& alert);

    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    bool shouldAutomaticallyForwardRotationMethods() const override { return true; }
    // The active alert's answers; with none, the delegate's defaults.
    bool shouldAutorotate() const override;
    TKInterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override;

    // Every child alert's display view hears of the resize.
    void windowWillAnimateFromContentFrameToContentFrame(const Rect& from, const Rect& to);

    const std::shared_ptr<KSAlert>& activeAlert() const { return _activeAlert; }
    void setActiveAlert(std::shared_ptr<KSAlert> alert) { _activeAlert = std::move(alert); }
    std::shared_ptr<KSAlertWindowViewControllerDelegate> alertWindowViewControllerDelegate() const {
        return _alertWindowViewControllerDelegate.lock();
    }
    void setAlertWindowViewControllerDelegate(
        const std::shared_ptr<KSAlertWindowViewControllerDelegate>& delegate) {
        _alertWindowViewControllerDelegate = delegate;
    }

private:
    bool _isChildAlert(const std::shared_ptr<KSAlert>& alert) const;
    void _addChild(const std::shared_ptr<KSAlert>& alert);

    std::shared_ptr<TKScreen> _screen;
    std::weak_ptr<KSAlertWindowViewControllerDelegate> _alertWindowViewControllerDelegate;
    std::shared_ptr<TKView> _contentView;
    // The active alert is also the active view controller.
    std::shared_ptr<KSAlert> _activeAlert;
    // The alerts that are child view controllers, the active one included.
    std::vector<std::shared_ptr<KSAlert>> _childAlerts;
};
