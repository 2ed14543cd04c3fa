/*
 * Builds the car's alert window and turns a finished back press into a call on its delegate. The
 * factory checks its arguments, makes the window, completes it with the root view controller and
 * then sets the level.
 */
#include "car/KSCorvidAlertWindow.h"

#include "alerts/KSAlertWindowViewController.h"
#include "car/KSCorvidWindowDelegate.h"

#include "toolkit/TKPress.h"

std::shared_ptr<KSCorvidAlertWindow> KSCorvidAlertWindow::withScreenRootViewControllerLayoutStrategyDebugNameScene(
    std::shared_ptr<TKScreen> screen, std::shared_ptr<KSAlertWindowViewController> rootViewController,
    std::shared_ptr<KSWindowLayoutStrategy> strategy, std::string debugName, std::shared_ptr<WKScene> scene) {
    KS_ASSERT(screen != nullptr, "must provide a valid screen object");
    KS_ASSERT(rootViewController != nullptr, "must provide a valid rootViewController object");
    auto window = _withScreenLayoutStrategyDebugNameRootViewControllerScene(
        std::move(screen), std::move(strategy), std::move(debugName), rootViewController, std::move(scene));
    // The root view controller is copied into the call above and moved here, because both steps
    // need it.
    window->_finishMakingWithRootViewController(std::move(rootViewController));
    window->setWindowLevel(kWindowLevel);
    return window;
}

void KSCorvidAlertWindow::pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>&) {
    for (const auto& press : presses) {
        if (press->type() != TKPressType::Back) {
            continue;
        }
        // The delegate is held weakly; once it is gone, the press is dropped. Two back presses in
        // one set give two calls.
        if (const auto delegate = corvidWindowDelegate()) {
            delegate->corvidWindowDidTriggerUnhandledBack(sharedFromThis<KSCorvidAlertWindow>());
        }
    }
}
