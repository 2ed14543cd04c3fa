#pragma once

#include "cover/KSFoyerViewControllerBase.h"

#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSFoyerSetupView;
class KSSetupManager;
class KSSetupRegulatoryInfoViewController;
class KSSetupWiFiScanner;
class RunLoopTimer;

// The main page's content while the device waits for its first setup: a
// large greeting that changes its language every few seconds, with the
// call to action in the same language under it, and an information button
// that toggles the regulatory information. The cycle starts with the
// languages most likely where the device is (the carrier's country, then
// the countries nearby Wi-Fi networks announce), then passes through the
// greetings file's order four at a time between visits of those. The
// greetings come from the resource "SetupFoyerStrings". Main thread.
class KSFoyerSetupViewController final : public KSFoyerViewControllerBase {
public:
    static constexpr double kCycleInterval = 4.0;
    static constexpr double kDelayAfterBootLogo = 1.5;
    static constexpr double kLanguageChangeDuration = 1.0;
    // After this many changes the important languages come first again.
    static constexpr std::uint64_t kChangesBetweenImportantLanguages = 5;

    // Use make: it also subscribes to the setup logo's notices.
    KSFoyerSetupViewController();
    static std::shared_ptr<KSFoyerSetupViewController> make();
    ~KSFoyerSetupViewController() override;

    std::shared_ptr<KSFoyerSetupView> setupView();
    const std::vector<std::string>& currentStringsOrdering() const { return _currentStringsOrdering; }
    std::uint64_t currentStringIndex() const { return _currentStringIndex; }
    bool isCyclingLabels() const { return _cyclingLabels; }
    const std::optional<std::string>& telephonyPrimaryLanguage() const { return _telephonyPrimaryLanguage; }
    const std::optional<std::string>& wifiPrimaryLanguage() const { return _wifiPrimaryLanguage; }
    const std::shared_ptr<KSSetupRegulatoryInfoViewController>& regulatoryInfoViewController() const {
        return _regulatoryInfoViewController;
    }
    const std::shared_ptr<KSSetupWiFiScanner>& wifiScanner() const { return _wifiScanner; }

    // The carrier's language first, then the first Wi-Fi language; "en" and
    // "es" fill in what is missing.
    std::vector<std::string> _importantLanguageIdentifiers() const;
    void _updateWifiPrimaryLanguageFromGuessedCountries(const std::vector<std::string>& countries);
    void _resetDisplayedLocalizedStringsImmediately(bool immediately);
    // The language shown now; none when the order has no entry at the index.
    std::optional<std::string> _currentLanguageIdentifier() const;
    void _infoButtonTapped();

    std::int64_t presentationType() const override { return 2; }
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void _fetchLanguageFromTelephony();
    void _updateDisplayedStrings();
    void _startCyclingLocalizedStringsWithDelay(double delay);
    void _startCyclingLocalizedStrings() { _startCyclingLocalizedStringsWithDelay(kCycleInterval); }
    void _transitionFromFakeBootLogoToWelcomeStrings() {
        _startCyclingLocalizedStringsWithDelay(kDelayAfterBootLogo);
    }
    void _stopCyclingLocalizedStrings();
    void _cycleTimerDidFire();
    void _regulatoryInfoButtonTapped();
    void _startWifiScan();
    void _cancelWifiScan();
    bool _hasStringsForLanguage(const std::string& language) const;

    std::shared_ptr<KSSetupManager> _setupManager;
    std::vector<std::string> _currentStringsOrdering;
    bool _cyclingLabels = false;
    bool _viewVisible = false;
    bool _shouldResetOrderingOnNextCycle = false;
    Value _localizedStrings;
    std::vector<std::string> _stringsOrdering;
    std::shared_ptr<RunLoopTimer> _stringCycleTimer;
    std::optional<std::string> _telephonyPrimaryLanguage;
    std::shared_ptr<KSSetupWiFiScanner> _wifiScanner;
    std::shared_ptr<KSSetupRegulatoryInfoViewController> _regulatoryInfoViewController;
    std::uint64_t _currentStringIndex = 0;
    std::optional<std::string> _wifiPrimaryLanguage;
};
