/*
 * Gives software-update alerts their shared plumbing: opening a settings page, logging a dismissal
 * and adding buttons. The controller is held weakly, so an alert does not prolong its life and
 * callers must expect null from softwareUpdateController().
 */
#include "update/KSBaseSoftwareUpdateAlertItem.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemDeactivateReason.h"
#include "base/KSLog.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKAlertController.h"

#include <utility>

KSBaseSoftwareUpdateAlertItem::KSBaseSoftwareUpdateAlertItem(
    std::string descriptor, const std::shared_ptr<KSSoftwareUpdateController>& controller)
    : _descriptor(std::move(descriptor)), _controller(controller) {
    // Checks the member, because the parameter has been moved from by now.
    KS_ASSERT(!_descriptor.empty(), "Must have a valid descriptor");
}

void KSBaseSoftwareUpdateAlertItem::activateSoftwareUpdateSettingsDisplay() {
    activateDisplayWithURL(KSSoftwareUpdateSettingsURL);
}

void KSBaseSoftwareUpdateAlertItem::activateDisplayWithURL(const std::string& url) {
    KSWorkspaceOpenURL(url, KSLaunchSource::Alert, false, {});
}

void KSBaseSoftwareUpdateAlertItem::willDeactivateForReason(KSAlertItemDeactivateReason reason) {
    KSLogSoftwareUpdate().info("[%{public}@] Dismissing for reason: %{public}@", className(),
                               KSStringFromAlertItemDeactivateReason(reason));
    KSAlertItem::willDeactivateForReason(reason);
}

void KSBaseSoftwareUpdateAlertItem::_addButtonWithTitle(const std::string& title, TKAlertActionStyle style,
                                                        std::function<void()> action) {
    // The alert controller must exist by now, as it is used unchecked. The action lives as long as
    // the button does, so it should hold the item weakly, as _addButton does.
    alertController()->addAction(std::make_shared<TKAlertAction>(
        title, style, [action = std::move(action)](TKAlertAction&) { action(); }));
}
