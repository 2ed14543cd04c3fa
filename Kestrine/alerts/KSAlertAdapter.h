#pragma once

#include "alerts/KSAlert.h"
#include "alerts/KSAlertView.h"

#include <memory>

// A full-screen alert that shows an ordinary view controller: the wrapped
// controller becomes the child of the adapter's view, and appearance and
// rotation reach it. Its display view is a KSAlertViewAdapter. Main thread only.
class KSAlertAdapter : public KSAlert {
public:
    // A missing view controller is a programming error.
    explicit KSAlertAdapter(std::shared_ptr<TKViewController> viewController);

    std::shared_ptr<TKViewController> effectiveViewController() override { return _effectiveViewController; }
    bool shouldAutorotate() const override { return _effectiveViewController->shouldAutorotate(); }
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override {
        return _effectiveViewController->supportedInterfaceOrientations();
    }
    // A new KSAlertViewAdapter of that size at the origin.
    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    // A display that is not a KSAlertViewAdapter is a programming error.
    void setDisplay(std::shared_ptr<KSAlertView> display) override;
    // The view is clear, and the wrapped controller becomes its child.
    void loadView() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return true; }
    bool shouldAutomaticallyForwardRotationMethods() const override { return true; }

private:
    const std::shared_ptr<TKViewController> _effectiveViewController;
};

// The display view of an alert adapter: it takes only alert adapters.
class KSAlertViewAdapter : public KSAlertView {
public:
    using KSAlertView::KSAlertView;

    // An alert that is not a KSAlertAdapter is a programming error.
    void setAlert(std::shared_ptr<KSAlert> alert) override;
};
