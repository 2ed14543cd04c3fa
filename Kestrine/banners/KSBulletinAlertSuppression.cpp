/*
 * Reduces notification requests and bulletins to the same four values and passes them to one
 * shared function, so both follow the same rules. An installed handler replaces that function for
 * bulletins only.
 */
#include "banners/KSBulletinAlertSuppression.h"

#include "applications/KSApplication.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "usernotifications/NCNotificationRequest.h"
#include "welkin/WKScene.h"
#include "welkin/WKSSceneSettings.h"

namespace {

// The function-local static is created on first use, so it does not depend on the initialization
// order of other globals.
std::function<bool(const TDBulletin&)>& handler() {
    static std::function<bool(const TDBulletin&)> answer;
    return answer;
}

} // namespace

bool KSFrontApplicationSuppressesAlert(bool suppressesAlertsWhenAppIsActive,
                                       const std::set<std::string>& alertSuppressionContexts,
                                       const std::string& sectionIdentifier,
                                       const std::string& parentSectionIdentifier) {
    const auto application = KSWorkspaceFrontmostApplication();
    if (!application) {
        return false;
    }
    const auto scene = application->scenes().mainScene();
    // Occlusion is tested first because it overrides both grounds for suppression below. A missing
    // scene or missing settings count as not occluded, and the checks go on.
    if (scene && scene->settings() && scene->settings()->isOccluded()) {
        return false;
    }
    // Only the alert's own section counts here; one whose parent section alone matches the
    // application goes on to the context checks.
    if (suppressesAlertsWhenAppIsActive && sectionIdentifier == application->bundleIdentifier()) {
        return true;
    }
    return application->shouldSuppressAlertForSuppressionContextsSectionIdentifier(alertSuppressionContexts,
                                                                                  sectionIdentifier) ||
           application->shouldSuppressAlertForSuppressionContextsSectionIdentifier(alertSuppressionContexts,
                                                                                  parentSectionIdentifier);
}

bool ks_shouldSuppressAlert(const NCNotificationRequest& request) {
    return KSFrontApplicationSuppressesAlert(request.options().suppressesAlertsWhenAppIsActive,
                                             request.options().alertSuppressionContexts, request.sectionIdentifier(),
                                             request.parentSectionIdentifier());
}

bool KSBulletinShouldSuppressAlertForBulletin(const TDBulletin& bulletin) {
    // An installed handler's answer is final, even when it is false.
    if (handler()) {
        return handler()(bulletin);
    }
    return KSFrontApplicationSuppressesAlert(bulletin.suppressesAlertsWhenAppIsActive, bulletin.alertSuppressionContexts,
                                             bulletin.sectionID, bulletin.parentSectionID);
}

void KSSetBulletinAlertSuppressionHandler(std::function<bool(const TDBulletin&)> answer) {
    // Passing an empty function brings the normal check back, since the handler is tested before
    // it is called.
    handler() = std::move(answer);
}
