#pragma once

#include "legacylock/KSLockOverlayViewController.h"
#include "legacylock/KSLockScreenGreetelView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KSLockScreenViewController;
class KSSetupGreetingLanguages;
class KSSetupRegulatoryInfoViewController;

// The older lock screen's overlay while the device is in setup mode: a
// greeting that changes its language every few seconds while the screen is
// on, with the slide-to-unlock text in the same language, and an
// information button that shows the regulatory information. While the
// device shows its setup logo, the overlay shows a copy of it, and the
// lock screen's texts and slide to unlock are hidden. The languages and
// their order are KSSetupGreetingLanguages'. Main thread.
class KSLockScreenGreetelViewController final : public KSLockOverlayViewController,
                                                public KSLockScreenGreetelViewDelegate {
public:
    static constexpr double kCycleInterval = 4.0;
    static constexpr double kDelayAfterBootLogo = 1.5;
    static constexpr double kLanguageChangeDuration = 1.0;
    static constexpr double kIdleTimerDuration = 30.0;
    static constexpr const char* kLocalizationCycleRequester = "Greetel Localization Cycle";
    static constexpr const char* kFakeLogoRequester = "Greetel Fake Logo";

    // Also follows the setup logo's notices.
    static std::shared_ptr<KSLockScreenGreetelViewController>
    withLockScreenViewController(const std::shared_ptr<KSLockScreenViewController>& host);
    explicit KSLockScreenGreetelViewController(const std::shared_ptr<KSLockScreenViewController>& host);
    ~KSLockScreenGreetelViewController() override;

    std::shared_ptr<KSLockScreenGreetelView> greetelView();
    // The shown language's set-up text, none when it has none.
    std::optional<std::string> slideToUnlockText() const;
    void setInScreenOffMode(bool screenOff);
    void stopCyclingLocalizedStrings();

    bool isShowingBootLogo() const { return _showingBootLogo; }
    bool startsWithBlackBackground() const { return _startsWithBlackBackground; }
    void setStartsWithBlackBackground(bool black) { _startsWithBlackBackground = black; }
    bool isCyclingLabels() const { return _cyclingLabels; }
    const std::shared_ptr<KSSetupGreetingLanguages>& languages() const { return _languages; }
    const std::shared_ptr<KSSetupRegulatoryInfoViewController>& regulatoryInfoViewController() const {
        return _regulatoryInfoViewController;
    }

    void infoButtonTapped();
    void cycleTimerDidFire();
    void resetDisplayedLocalizedStringsImmediately(bool immediately);

    // KSLockScreenGreetelViewDelegate
    void greetelViewDidChangeToStyle(KSLockScreenGreetelView& view, std::uint64_t style) override;
    // Taps on the overlay are swallowed.
    void handleTapGestureFromView(KSUILockOverlayView&) override {}

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void _updateDisplayedStrings();
    void _startCyclingLocalizedStringsWithDelay(double delay);
    void _transitionFromFakeBootLogoToWelcomeStrings();
    void _noteLogoVisible(bool visible);
    void _setSlideToUnlockHiddenForCycle(bool hidden);
    void _startWifiScan();

    std::shared_ptr<KSSetupGreetingLanguages> _languages;
    bool _cyclingLabels = false;
    bool _viewVisible = false;
    bool _showingBootLogo = false;
    bool _startsWithBlackBackground = false;
    std::weak_ptr<KSLockScreenViewController> _lockScreenViewController;
    std::shared_ptr<KSSetupRegulatoryInfoViewController> _regulatoryInfoViewController;

    void _didShowBootSetupLogo();
    void _didHideBootSetupLogo();
};
