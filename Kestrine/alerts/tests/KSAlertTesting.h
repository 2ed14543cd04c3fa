/*
 * Provides the alert, display view, observer and delegate shared by the alert and alert manager
 * tests. A test sets public fields to choose the answers, lets the code under test run, and then
 * compares the strings collected in calls or notices. Most overrides of the alert record the call
 * and then hand over to KSAlert, so its real behaviour stays in play. The strings are compared
 * literally, so changing a format here means changing the expected lists in the tests.
 */
#pragma once

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertManagerDelegate.h"
#include "alerts/KSAlertManagerObserver.h"
#include "alerts/KSAlertView.h"
#include "applications/KSActivationSettings.h"

#include "foundation/Object.h"
#include "toolkit/TKScreen.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A display view that may hold the alert back from being removed.
class KSTestAlertView final : public KSAlertView {
public:
    using KSAlertView::KSAlertView;
    // While this is false, a deactivated alert keeps its view in the window until removeFromView
    // is called on the alert.
    bool readyToBeRemoved = true;
    bool isReadyToBeRemovedFromView() const override { return readyToBeRemoved; }
};

// A full-screen alert with a name, a display view of its own, answers set by
// the test, and a record of the calls it receives.
class KSTestAlert : public KSAlert {
public:
    // Inside the initializer the parameter hides the member of the same name, so the argument is
    // what gets moved from.
    explicit KSTestAlert(std::string name) : name(std::move(name)) {}

    std::string name;
    bool allowsStacking = false;
    bool makesDisplay = true;
    bool translucent = false;
    // Zero means that the test has made no choice, and the answer then comes from KSAlert.
    TKInterfaceOrientationMask orientations = 0;
    std::vector<std::string> calls;

    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override {
        // Places the view at the origin with the size asked for, so a size of 10 by 10 gives the
        // frame 0, 0, 10, 10. With makesDisplay off the alert has no view to offer.
        return makesDisplay ? std::make_shared<KSTestAlertView>(Rect{{0, 0}, size}) : nullptr;
    }
    // Gives the same answer whichever alert is asked about.
    bool allowsStackingOfAlert(const std::shared_ptr<KSAlert>&) const override { return allowsStacking; }
    bool hasTranslucentBackground() const override { return translucent; }
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override {
        return orientations ? orientations : KSAlert::supportedInterfaceOrientations();
    }
    void willStackWithAlert(const std::shared_ptr<KSAlert>& alert) override {
        // Recording comes before the base call here and in the overrides below, so anything the
        // base call triggers in turn is listed after it.
        calls.push_back("willStack");
        KSAlert::willStackWithAlert(alert);
    }
    void didStackWithAlert(const std::shared_ptr<KSAlert>& alert) override {
        calls.push_back("didStack");
        KSAlert::didStackWithAlert(alert);
    }
    void activate() override {
        // Reads the setting while the activation is under way, because the manager has cleared it
        // again by the time activation is over.
        calls.push_back(boolForActivationSetting(kKSAppActivationSettingFromDeactivatingAlert)
                            ? "activate(fromDeactivatingAlert)"
                            : "activate");
        KSAlert::activate();
    }
    void deactivate() override {
        calls.push_back("deactivate");
        KSAlert::deactivate();
    }
    // Only records the call; unlike its neighbours it does not go on to KSAlert.
    void displayDidDisappear() override { calls.push_back("displayDidDisappear"); }
    void viewWillAppear(bool animated) override {
        calls.push_back("viewWillAppear");
        KSAlert::viewWillAppear(animated);
    }
    void viewDidDisappear(bool animated) override {
        calls.push_back("viewDidDisappear");
        KSAlert::viewDidDisappear(animated);
    }
    // Gives null when the alert has no display or one of another class, so a caller must have the
    // alert activated, or a test view set, before using the result.
    std::shared_ptr<KSTestAlertView> testDisplay() const {
        return std::dynamic_pointer_cast<KSTestAlertView>(display());
    }
};

// Null becomes "nil", which is how a missing top alert reads in the notices, and an alert that is
// not a KSTestAlert goes by its class name.
inline std::string KSTestAlertName(const std::shared_ptr<KSAlert>& alert) {
    if (!alert) {
        return "nil";
    }
    const auto test = std::dynamic_pointer_cast<KSTestAlert>(alert);
    return test ? test->name : alert->className();
}

// Keeps the order given: alerts B and A become "[B,A]", and an empty list becomes "[]".
inline std::string KSTestAlertNames(const std::vector<std::shared_ptr<KSAlert>>& alerts) {
    std::string names;
    for (const auto& alert : alerts) {
        names += (names.empty() ? "" : ",") + KSTestAlertName(alert);
    }
    return "[" + names + "]";
}

// Records each notice of the managers it observes as one line.
class KSRecordingAlertManagerObserver final : public Object, public KSAlertManagerObserver {
public:
    // One list serves all observed managers, and the lines do not say which manager sent them, so
    // a test that needs to tell managers apart should use one observer for each.
    std::vector<std::string> notices;

    void alertManagerWillActivateAlertOverAlerts(const Manager&, const Alert& alert,
                                                 const Alerts& over) override {
        // The second part lists the alerts beneath, so activating B over A reads "willActivate(B,
        // [A])".
        notices.push_back(
            fmt::format("willActivate({}, {})", KSTestAlertName(alert), KSTestAlertNames(over)));
    }
    void alertManagerDidActivateAlertOverAlerts(const Manager&, const Alert& alert,
                                                const Alerts& over) override {
        notices.push_back(fmt::format("didActivate({}, {})", KSTestAlertName(alert), KSTestAlertNames(over)));
    }
    void alertManagerWillDeactivateAlertTop(const Manager&, const Alert& alert, bool top) override {
        notices.push_back(
            fmt::format("willDeactivate({}, {})", KSTestAlertName(alert), top ? "top" : "below"));
    }
    void alertManagerDidDeactivateAlertTop(const Manager&, const Alert& alert, bool top) override {
        notices.push_back(
            fmt::format("didDeactivate({}, {})", KSTestAlertName(alert), top ? "top" : "below"));
    }
    void alertManagerDidChangeTopAlertFromAlertToAlert(const Manager&, const Alert& from,
                                                       const Alert& to) override {
        notices.push_back(fmt::format("didChangeTop({}, {})", KSTestAlertName(from), KSTestAlertName(to)));
    }
    void alertManagerDidCreateAlertWindow(const Manager&, const std::shared_ptr<KSAlertWindow>&) override {
        // The window notices do not identify the window, so a test with two windows has to compare
        // the window pointers itself.
        notices.push_back("didCreateAlertWindow");
    }
    void alertManagerWillTearDownAlertWindow(const Manager&, const std::shared_ptr<KSAlertWindow>&) override {
        notices.push_back("willTearDownAlertWindow");
    }
    void alertManagerDidTearDownAlertWindow(const Manager&, const std::shared_ptr<KSAlertWindow>&) override {
        notices.push_back("didTearDownAlertWindow");
    }
    void alertManagerDidRemoveAlertFromWindow(const Manager&, const Alert& alert,
                                              const std::shared_ptr<KSAlertWindow>&) override {
        notices.push_back(fmt::format("didRemove({})", KSTestAlertName(alert)));
    }
};

// The delegate of a manager in the tests: the screen's bounds, the alert
// window's level, and a dismissal answer the test may set.
class KSTestAlertManagerDelegate final : public Object, public KSAlertManagerDelegate {
public:
    // Left empty, it means the delegate gives no answer and the manager follows its own rule,
    // which is not the same as answering false.
    std::optional<bool> deactivatesDismissedAlert;
    // Passed on unfiltered, so a test can also supply bits that match no orientation.
    std::optional<TKInterfaceOrientationMask> supportedOrientations;

    Rect sceneFrameForAlerts(const std::shared_ptr<TKScreen>& screen) const override {
        // Needs a screen, since the pointer is used without a check.
        return screen->bounds();
    }
    double sceneLevelForAlerts() const override { return 1050; }
    std::optional<bool> alertManagerShouldDeactivateDismissedAlert(const std::shared_ptr<KSAlertManager>&,
                                                                   const std::shared_ptr<KSAlert>&) override {
        return deactivatesDismissedAlert;
    }
    std::optional<TKInterfaceOrientationMask>
    alertManagerDefaultSupportedInterfaceOrientationsForAlert(const KSAlertManager&,
                                                              const KSAlert*) const override {
        return supportedOrientations;
    }
};
