#pragma once

#include "search/KSSearchEtceteraMultiplexingViewController.h"

#include <memory>
#include <string_view>
#include <vector>

class KSTodayPageParent;
class TKLegibilitySettings;
class TKScrollView;

// The home screen's host of the shared search and today controller as the
// today page left of the first icon page. The search header blurs in as the
// widgets scroll under it (fully after 60 points), and while the today page
// changes modes, presents something or selects text, the icon pages do not
// scroll (the root folder controller, its parent, is asked); while it shows,
// the wallpaper has no parallax. Main thread only.
class KSHomeScreenSearchableTodayViewController final : public KSSearchEtceteraMultiplexingViewController {
public:
    static constexpr std::string_view kChangingModesReason = "KSIsolatedViewControllerChangingModesReason";
    static constexpr std::string_view kPresentedSomethingReason =
        "KSIsolatedViewControllerPresentedSomethingReason";
    static constexpr std::string_view kTextSelectionReason =
        "KSIsolatedViewControllerTextSelectionInteractionReason";
    static constexpr std::string_view kPageAppearedReason = "KSIsolatedViewControllerPageAppeared";
    // The widgets' place on the home screen, for the widget library.
    static constexpr std::int64_t kWidgetLocation = 3;

    KSHomeScreenSearchableTodayViewController();

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const {
        return _legibilitySettings;
    }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
        _legibilitySettings = std::move(settings);
    }
    std::shared_ptr<const TKLegibilitySettings> requestedLegibilitySettings() override {
        return _legibilitySettings;
    }

    // Leaves search for a hardware-keyboard dismissal, as the cancel button does.
    void dismissSearchForHardwareKeyboard();

    KSSearchEtceteraViewControllerModes initialPresentationMode() const override {
        return KSSearchEtceteraViewControllerModeToday;
    }
    // "today view"
    KSSearchPresentationSource defaultSearchViewPresentationSource() const override {
        return KSSearchPresentationSource::TodayView;
    }
    // "swipe back"
    KSSearchDismissalReason defaultSearchViewDismissalReason() const override { return 5; }
    std::optional<std::string> displayLayoutElementIdentifier() const override;
    bool directlyForwardViewSizeChanges() const override { return true; }
    bool shouldDisableClipping() const override { return true; }
    void willActivateHosting() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;
    void willChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode, bool animated) override;
    void didChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode, bool animated) override;
    void presentationControllerDidEndPresenting(const std::shared_ptr<TKViewController>&) override;
    void presentationControllerDidEndDismissing(const std::shared_ptr<TKViewController>&) override;
    void textSelectionInteractionWillBegin() override;
    void textSelectionInteractionDidEnd() override;
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;

private:
    // The parent, when it is the root folder controller.
    std::shared_ptr<KSTodayPageParent> _todayPageParent() const;
    void _setRootFolderScrollingDisabledForReason(bool disabled, std::string_view reason);

    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;

    // The today list's scroll views whose scrolling blurs the header.
    std::vector<std::shared_ptr<TKScrollView>> _eligibleScrollViews() const;
    void _updateAppearanceForScrollViewsAnimated(bool animated);
};
