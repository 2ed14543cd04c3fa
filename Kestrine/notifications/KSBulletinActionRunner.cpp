/*
 * Runs the action's own handler first, then the launch the action asks for, if it has one, and
 * reports a single combined result. The handler's outcome travels in a flag through every exit, so
 * a failed launch does not hide a handler that ran. Paths that open no URL report before
 * executeAction returns, while the URL path reports from the open request's callback.
 */
#include "notifications/KSBulletinActionRunner.h"

#include "workspace/KSWorkspaceFunctions.h"

#include "usernotifications/NCNotificationDispatcher.h"
#include "welkin/WKSOpenApplication.h"

void KSBulletinActionRunner::executeAction(const NCNotificationActionRef&, std::int64_t origin, const Value& parameters,
                                           const std::function<void(bool ran)>& completion) {
    bool ran = false;
    if (const auto handler = TDBulletin::actionBlockForActionWithOriginParameters(_action, origin)) {
        ran = handler(parameters);
    }
    if (!_action.hasLaunchAction()) {
        if (completion) {
            completion(ran);
        }
        return;
    }
    // The bulletin's section stands in only when the action names neither an application nor a
    // URL. With a URL alone the identifier stays empty and application is null, which leaves the
    // choice to the URL.
    const std::string& bundleIdentifier =
        _action.launchBundleID.empty() && _action.launchURL.empty() ? _bulletin->sectionID : _action.launchBundleID;
    const auto application = bundleIdentifier.empty() ? nullptr : KSWorkspaceApplicationForIdentifier(bundleIdentifier);
    if (!bundleIdentifier.empty() && !application) {
        NCLogDispatch().error("Bulletin %{public}@ could not open %{public}@", _bulletin->bulletinID, bundleIdentifier);
        if (completion) {
            completion(ran);
        }
        return;
    }
    if (_action.launchURL.empty()) {
        if (KSWorkspaceLaunch({.bundleIdentifier = bundleIdentifier, .source = KSLaunchSource::Notification})) {
            ran = true;
        } else {
            NCLogDispatch().error("Bulletin %{public}@ could not open %{public}@", _bulletin->bulletinID,
                                  bundleIdentifier);
        }
        if (completion) {
            completion(ran);
        }
        return;
    }
    // The URL goes to the application the action names, else to the one that handles it.
    const std::string bulletinID = _bulletin->bulletinID;
    // The callback captures copies and not the runner itself, so the runner may be gone when the
    // answer comes.
    KSWorkspaceOpenURLInApplication(
        _action.launchURL, application, KSLaunchSource::Notification, false, nullptr,
        [bulletinID, ran, completion](const std::shared_ptr<const WKSOpenApplicationError>& error) {
            if (error) {
                NCLogDispatch().error("Bulletin %{public}@ could not open its URL: %{public}@", bulletinID,
                                      error->description());
            }
            if (completion) {
                // With ran true and an error, this still reports true.
                completion(ran || !error);
            }
        });
}
