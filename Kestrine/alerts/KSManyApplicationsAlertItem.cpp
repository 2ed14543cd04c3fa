/*
 * Builds an alert with a button for each offered application and a Cancel button, then acts on the
 * one tapped. An application's button first hands the document over and asks for it to be opened,
 * then shares the dismissal path with Cancel. The handlers hold the item weakly and carry the
 * bundle identifier themselves, so they do not depend on the list's order later.
 */
#include "alerts/KSManyApplicationsAlertItem.h"

#include "alerts/KSAlertController.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "workspace/KSURLOpeningHost.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "accounts/CloudDocuments.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "welkin/WKApplicationInfo.h"

#include <algorithm>
#include <utility>

KSManyApplicationsAlertItem::KSManyApplicationsAlertItem(std::string url,
                                                         std::vector<std::shared_ptr<WKApplicationInfo>> applications,
                                                         Completion completion)
    : _url(std::move(url)), _applications(std::move(applications)), _completion(std::move(completion)) {
    // The members are checked, not the parameters, which have been moved from by the time the body
    // runs.
    KS_PARAMETER_ASSERT(!_url.empty());
    KS_PARAMETER_ASSERT(!_applications.empty());
}

std::string KSManyApplicationsAlertItem::alertTitle() const { return KSIconLocalizedString("MANY_APPLICATIONS_TITLE"); }

std::string KSManyApplicationsAlertItem::alertMessage() const {
    return KSIconLocalizedString("MANY_APPLICATIONS_MESSAGE");
}

void KSManyApplicationsAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    const std::weak_ptr<KSManyApplicationsAlertItem> weakSelf = sharedFromThis<KSManyApplicationsAlertItem>();
    // Seven applications give 5 and three give 3, so the index stays within the list.
    const std::size_t count = std::min(_applications.size(), kMaximumApplicationButtons);
    for (std::size_t index = 0; index < count; ++index) {
        const auto& application = _applications[index];
        // A null entry gets no button but still uses up one of the five places.
        if (!application) {
            continue;
        }
        alertController()->addAction(std::make_shared<TKAlertAction>(
            application->displayName(), TKAlertActionStyle::Default,
            [weakSelf, bundleIdentifier = application->bundleIdentifier()](TKAlertAction&) {
                // The lock keeps the item alive through both calls. If it has already gone, the
                // tap does nothing.
                if (const auto self = weakSelf.lock()) {
                    // Opening comes before dismissal, so the completion runs after the attempt. A
                    // failed hand-over returns here normally and the alert is still dismissed.
                    self->_openDocumentWithApplication(bundleIdentifier);
                    self->_dismissForButton();
                }
            }));
    }
    // Added after the loop and outside its conditions, so the alert has a way out even if no
    // application got a button.
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("MANY_APPLICATIONS_CANCEL"), TKAlertActionStyle::Cancel, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->_dismissForButton();
            }
        }));
}

void KSManyApplicationsAlertItem::_openDocumentWithApplication(const std::string& bundleIdentifier) {
    // A returned error means the document was not added. Opening it anyway would send the
    // application a document it had not been given.
    if (const auto error =
            CloudDocuments::sharedInstance()->addExternalDocumentAtURLToApplicationWithBundleIdentifier(_url,
                                                                                                     bundleIdentifier)) {
        KSLogCommon().info("Unable to add external document (error: %@).", *error);
        return;
    }
    if (const auto& opener = KSShellServices::current().workspace().urlOpeningHost()) {
        opener->applicationOpenURLInApplication(_url, KSWorkspaceApplicationForIdentifier(bundleIdentifier));
    }
}

void KSManyApplicationsAlertItem::_dismissForButton() {
    // The alert is deactivated before the completion runs, so the completion can start further
    // work without this alert still counting as active. An empty completion is allowed.
    deactivateForButton();
    if (_completion) {
        _completion(true);
    }
}
