#include "notifications/KSBulletinActionRunner.h"

#include "workspace/KSWorkspaceFunctions.h"

#include "usernotifications/NCNotificationDispatcher.h"

void KSBulletinActionRunner::executeAction(const NCNotificationActionRef&, std::int64_t origin, const Value& parameters,
                                           const std::function<void(bool ran)>& completion) {
    bool ran = false;
    if (const auto handler = TDBulletin::actionBlockForActionWithOriginParameters(_action, origin)) {
        ran = handler(parameters);
    }
    if (_action.hasLaunchAction()) {
        const std::string& bundleIdentifier =
            _action.launchBundleID.empty() ? _bulletin->sectionID : _action.launchBundleID;
        const auto application = KSWorkspaceApplicationForIdentifier(bundleIdentifier);
        if (application && KSWorkspaceActivateApplication(application)) {
            ran = true;
        } else {
            NCLogDispatch().error("Bulletin %{public}@ could not open %{public}@", _bulletin->bulletinID,
                                  bundleIdentifier);
        }
    }
    if (completion) {
        completion(ran);
    }
}
