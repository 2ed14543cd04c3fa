/*
 * Gives a cover page its default behaviour: it ties the loaded view to the page, reports the page
 * as active until it has disappeared, and answers Dismiss for its own content. The visibility
 * steps only log here or do nothing, so a subclass overrides what it needs.
 */
#include "cover/KSFoyerPageViewController.h"

#include "base/KSLog.h"
#include "cover/KSFoyerPageViewBase.h"
#include "workspace/KSFoyerAction.h"

#include <algorithm>

namespace {

const char* yesNo(bool value) { return value ? "YES" : "NO"; }

} // namespace

std::shared_ptr<KSFoyerPageViewBase> KSFoyerPageViewController::pageView() const {
    // Null both before loading and when the loaded view is of a class other than
    // KSFoyerPageViewBase, so callers check it.
    return std::dynamic_pointer_cast<KSFoyerPageViewBase>(viewIfLoaded());
}

KSFoyerViewControllerBase::ViewClass KSFoyerPageViewController::viewClass() const {
    return [](const Rect& frame) { return std::make_shared<KSFoyerPageViewBase>(frame); };
}

void KSFoyerPageViewController::viewDidLoad() {
    if (const auto view = pageView()) {
        view->setPageViewController(sharedFromThis<KSFoyerPageViewController>());
    }
    KSFoyerPresentationViewController::viewDidLoad();
}

KSFoyerParticipantState KSFoyerPageViewController::participantState() const {
    return isDisappeared() ? KSFoyerParticipantState::Inactive : KSFoyerParticipantState::Active;
}

bool KSFoyerPageViewController::handleActionFromController(
    const std::shared_ptr<const KSFoyerAction>& action, const std::shared_ptr<KSFoyerViewControlling>& controller) {
    if (action->type() != KSFoyerActionType::Dismiss) {
        return false;
    }
    const auto contents = contentViewControllers();
    const auto content = std::find_if(contents.begin(), contents.end(), [&](const auto& candidate) {
        // Both sides are compared as KSFoyerViewControlling pointers, so the test is identity of
        // the object, whatever class each list holds it as.
        return static_cast<const KSFoyerViewControlling*>(candidate.get()) == controller.get();
    });
    // A controller that is not this page's content leaves the action unhandled: false tells the
    // caller that nothing was dismissed.
    if (content == contents.end()) {
        return false;
    }
    dismissContentViewControllerAnimated(*content, true);
    return true;
}

void KSFoyerPageViewController::willTransitionToVisible(bool visible) {
    KSLogFoyer().debug("%{public}@ will transition to visible %{public}@", className(), yesNo(visible));
}

void KSFoyerPageViewController::updateTransitionToVisibleProgressMode(bool, double, std::int64_t) {}

void KSFoyerPageViewController::didTransitionToVisible(bool visible) {
    KSLogFoyer().debug("%{public}@ did transition to visible %{public}@", className(), yesNo(visible));
}
