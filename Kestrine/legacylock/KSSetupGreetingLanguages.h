#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSSetupWiFiScanner;
class RunLoopTimer;

// The languages a setup greeting cycles through, and its texts in each, as
// the resource "SetupFoyerStrings" gives them (an "order" of language
// identifiers and their "strings"). Each pass starts with the languages most
// likely where the device is: the carrier's country when it names a
// language of the order, then the first language the countries of nearby
// Wi-Fi networks give; "en" and "es" fill in what is missing. Every few
// languages the ones already shown are dropped and the likely ones come
// first again; a used-up pass starts again from the plain order. The older
// lock screen's setup overlay and the setup cover page both cycle through
// it. Main thread.
class KSSetupGreetingLanguages final : public Object {
public:
    // The index at which the likely languages are put first again.
    static constexpr std::uint64_t kIndexForImportantLanguagesAgain = 6;

    // Reads the resource (nothing, logged, when it is missing or unreadable)
    // and the carrier's country.
    KSSetupGreetingLanguages();
    ~KSSetupGreetingLanguages() override;

    const std::vector<std::string>& stringsOrdering() const { return _stringsOrdering; }
    const Value& localizedStrings() const { return _localizedStrings; }
    // The running pass and the index of the language shown in it.
    const std::vector<std::string>& currentStringsOrdering() const { return _currentStringsOrdering; }
    std::uint64_t currentStringIndex() const { return _currentStringIndex; }
    const std::optional<std::string>& telephonyPrimaryLanguage() const { return _telephonyPrimaryLanguage; }
    const std::optional<std::string>& wifiPrimaryLanguage() const { return _wifiPrimaryLanguage; }
    // A likely language arrived while cycling: the next step puts the
    // likely languages first.
    bool shouldResetOrderingOnNextCycle() const { return _shouldResetOrderingOnNextCycle; }
    void setShouldResetOrderingOnNextCycle(bool reset) { _shouldResetOrderingOnNextCycle = reset; }

    std::vector<std::string> importantLanguageIdentifiers() const;
    // Takes the first language the guessed countries' greetings have as the
    // Wi-Fi language; answers true when that changed which language comes
    // first (the caller then puts the likely languages first). Countries
    // that give none change nothing.
    bool updateWifiPrimaryLanguageFromGuessedCountries(const std::vector<std::string>& countries);
    // Drops the languages shown in this pass, puts the likely ones first and
    // starts at the first.
    void resetOrdering();
    // Moves the pass to `index`: past its end a fresh pass from the plain
    // order; at kIndexForImportantLanguagesAgain, or when asked for, the
    // likely languages first again.
    void advanceToIndex(std::uint64_t index);
    // The language shown now; none when the pass has no entry at the index.
    std::optional<std::string> currentLanguageIdentifier() const;
    // The shown language's text under `key` ("Greeting", "Configure"); empty
    // when it has none.
    std::string currentTextForKey(const char* key) const;

    // Guesses the countries around from the nearby Wi-Fi networks, unless a
    // guess runs, and takes their language on the main queue; `completion`
    // hears whether the first language changed. A guess is cancelled with
    // cancelWifiScan or when this object goes.
    void startWifiScan(std::function<void(bool firstLanguageChanged)> completion);
    void cancelWifiScan();
    const std::shared_ptr<KSSetupWiFiScanner>& wifiScanner() const { return _wifiScanner; }

    // Runs `tick` on the main run loop every `interval` seconds (a language's
    // turn), the first after `delay`, until stopCycling or this object goes;
    // a new start replaces the running cycle.
    void startCyclingWithDelayInterval(double delay, double interval, std::function<void()> tick);
    void stopCycling();

private:
    bool _hasStringsForLanguage(const std::string& language) const;

    std::vector<std::string> _stringsOrdering;
    Value _localizedStrings;
    std::vector<std::string> _currentStringsOrdering;
    std::uint64_t _currentStringIndex = 0;
    std::optional<std::string> _telephonyPrimaryLanguage;
    std::optional<std::string> _wifiPrimaryLanguage;
    bool _shouldResetOrderingOnNextCycle = false;
    std::shared_ptr<KSSetupWiFiScanner> _wifiScanner;
    std::shared_ptr<RunLoopTimer> _cycleTimer;
};
