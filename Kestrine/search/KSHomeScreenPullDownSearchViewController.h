#pragma once

#include "search/KSSearchEtceteraMultiplexingViewController.h"

// The home screen's host of the shared search controller as pull-down search
// over the icon pages: it opens on search, and a dismissal the search view
// asks for only records its reason for the next transition and resets the
// search pull-down gesture (the home screen, watching the gesture, carries
// the dismissal out). It takes part in reachability, sliding its own view.
// Main thread only.
class KSHomeScreenPullDownSearchViewController final : public KSSearchEtceteraMultiplexingViewController {
public:
    KSHomeScreenPullDownSearchViewController();

    void viewDidLoad() override;

    KSSearchEtceteraViewControllerModes initialPresentationMode() const override {
        return KSSearchEtceteraViewControllerModeSearch;
    }
    // "pull down from home screen"
    KSSearchPresentationSource defaultSearchViewPresentationSource() const override {
        return KSSearchPresentationSource::PullDownFromHomeScreen;
    }
    // "home button"
    KSSearchDismissalReason defaultSearchViewDismissalReason() const override { return 6; }
    std::optional<std::string> displayLayoutElementIdentifier() const override;
    bool directlyForwardViewSizeChanges() const override { return true; }
    std::optional<bool> displaysWidgets() override { return false; }
    void dismissSearchViewWithReason(std::int64_t reason) override;
};
