/*
 * Sets up search pulled down over the home screen, with reachability acting on its own view, and
 * turns a dismissal request into a reset of the search gesture.
 */
#include "search/KSHomeScreenPullDownSearchViewController.h"

#include "base/KSShellServices.h"
#include "search/KSSearchGesture.h"

#include "kestrineservices/KSSDisplayLayoutElement.h"

KSHomeScreenPullDownSearchViewController::KSHomeScreenPullDownSearchViewController()
    : KSSearchEtceteraMultiplexingViewController(KSSearchEtceteraStylePullDownSearch) {
    setReachabilityEnabled(true);
}

void KSHomeScreenPullDownSearchViewController::viewDidLoad() {
    KSSearchEtceteraMultiplexingViewController::viewDidLoad();
    // Waits for viewDidLoad because the container is the controller's own view, which exists by
    // then.
    setReachabilityContainerView(view());
}

std::optional<std::string> KSHomeScreenPullDownSearchViewController::displayLayoutElementIdentifier() const {
    return std::string(KSSDisplayLayoutElementQuesaIdentifier);
}

void KSHomeScreenPullDownSearchViewController::dismissSearchViewWithReason(std::int64_t reason) {
    // The reason is recorded before the reset, so that a transition the reset sets off finds it.
    setSearchViewDismissalReasonForNextTransition(reason);
    // The home screen, which observes the gesture, takes search away.
    KSShellServices::current().search().searchGesture()->resetAnimated(true);
}
