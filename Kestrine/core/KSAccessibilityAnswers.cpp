#include "core/KSAccessibilityAnswers.h"

#include "alerts/KSAlert.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSProximity.h"
#include "base/KSShellServices.h"
#include "hardware/KSSystemGestureManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

std::shared_ptr<KSApplication> KSAccessibilityAnswers::frontMostApplication() const {
    return KSWorkspaceFrontmostApplication();
}

std::shared_ptr<Object> KSAccessibilityAnswers::topDisplay() const {
    if (auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert())) {
        return alert;
    }
    return KSWorkspaceForegroundPrimaryApplication();
}

std::vector<std::shared_ptr<KSApplication>> KSAccessibilityAnswers::runningApplications() const {
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    return controller ? controller->runningApplications() : std::vector<std::shared_ptr<KSApplication>>{};
}

bool KSAccessibilityAnswers::shouldAllowAppLaunch() const {
    return KSWorkspaceIsIdle();
}

bool KSAccessibilityAnswers::shouldAllowIconLaunch() const {
    return KSWorkspaceIsIdleOnHomeScreen(true);
}

bool KSAccessibilityAnswers::systemGesturesDisabledByAccessibility() const {
    return KSShellServices::current()
        .hardware().mainDisplaySystemGestureManager()
        ->areSystemGesturesDisabledForAccessibility();
}

void KSAccessibilityAnswers::setSystemGesturesDisabledByAccessibility(bool disabled) const {
    KSShellServices::current().hardware().mainDisplaySystemGestureManager()->setSystemGesturesDisabledForAccessibility(
        disabled);
}

bool KSAccessibilityAnswers::isSystemGestureActive() const {
    return KSShellServices::current().hardware().mainDisplaySystemGestureManager()->isAnyTouchGestureRunning();
}

bool KSAccessibilityAnswers::objectWithinProximity() const {
    return KSProximityIsActive();
}
