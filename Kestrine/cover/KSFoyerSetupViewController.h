#pragma once

#include "cover/KSFoyerViewControllerBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSFoyerSetupView;
class KSSetupGreetingLanguages;
class KSSetupRegulatoryInfoViewController;
class KSSetupWiFiScanner;

// The main page's content while the device waits for its first setup: a
// large greeting that changes its language every few seconds, with the
// call to action in the same language under it, and an information button
// that toggles the regulatory information. The languages and their order
// are KSSetupGreetingLanguages'. Main thread.
class KSFoyerSetupViewController final : public KSFoyerViewControllerBase {
public:
    static constexpr double kCycleInterval = 4.0;
    static constexpr double kDelayAfterBootLogo = 1.5;
    static constexpr double kLanguageChangeDuration = 1.0;

    // Use make: it also subscribes to the setup logo's notices.
    KSFoyerSetupViewController();
    static std::shared_ptr<KSFoyerSetupViewController> make();
    ~KSFoyerSetupViewController() override;

    std::shared_ptr<KSFoyerSetupView> setupView();
    const std::vector<std::string>& currentStringsOrdering() const;
    std::uint64_t currentStringIndex() const;
    bool isCyclingLabels() const { return _cyclingLabels; }
    const std::optional<std::string>& telephonyPrimaryLanguage() const;
    const std::optional<std::string>& wifiPrimaryLanguage() const;
    const std::shared_ptr<KSSetupRegulatoryInfoViewController>& regulatoryInfoViewController() const {
        return _regulatoryInfoViewController;
    }
    const std::shared_ptr<KSSetupWiFiScanner>& wifiScanner() const;

    void resetDisplayedLocalizedStringsImmediately(bool immediately);
    void infoButtonTapped();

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
    void _updateDisplayedStrings();
    // The language to come first changed: first at the next change of
    // language while cycling, at once otherwise.
    void _importantLanguagesChanged();
    void _startCyclingLocalizedStringsWithDelay(double delay);
    void _startCyclingLocalizedStrings() { _startCyclingLocalizedStringsWithDelay(kCycleInterval); }
    void _transitionFromFakeBootLogoToWelcomeStrings() {
        _startCyclingLocalizedStringsWithDelay(kDelayAfterBootLogo);
    }
    void _stopCyclingLocalizedStrings();
    void cycleTimerDidFire();
    void _regulatoryInfoButtonTapped();
    void _startWifiScan();

    std::shared_ptr<KSSetupGreetingLanguages> _languages;
    bool _cyclingLabels = false;
    bool _viewVisible = false;
    std::shared_ptr<KSSetupRegulatoryInfoViewController> _regulatoryInfoViewController;

    friend class KSFoyerSetupViewControllerTestApi;

    std::vector<std::string> _importantLanguageIdentifiers() const;
    void _updateWifiPrimaryLanguageFromGuessedCountries(const std::vector<std::string>& countries);
    // The language shown now; none when the order has no entry at the index.
    std::optional<std::string> _currentLanguageIdentifier() const;
};
