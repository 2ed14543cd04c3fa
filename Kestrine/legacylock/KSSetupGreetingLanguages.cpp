#include "legacylock/KSSetupGreetingLanguages.h"

#include "base/KSLog.h"
#include "update/KSSetupWiFiScanner.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Date.h"
#include "foundation/FileManager.h"
#include "foundation/LanguageRegions.h"
#include "foundation/PropertyList.h"
#include "foundation/ResourceDirectory.h"
#include "telephony/Subscriber.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kStringsResource = "Kestrine/SetupFoyerStrings.plist";

bool containsLanguage(const std::vector<std::string>& list, const std::string& language) {
    return std::find(list.begin(), list.end(), language) != list.end();
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char character) { return static_cast<char>(std::toupper(character)); });
    return text;
}

} // namespace

KSSetupGreetingLanguages::KSSetupGreetingLanguages() {
    const auto resources = ResourceDirectory::path();
    const auto read = resources ? PropertyList::readFile(FileManager::join(*resources, kStringsResource),
                                                         StoredFileKind::Resource)
                                : PropertyList::ReadResult{};
    if (!read || !read.value.isDictionary()) {
        KSLogCommon().error("The setup greetings file is missing or unreadable: the greetings stay empty.");
    } else {
        const Value& order = read.value["order"];
        if (order.type() == Value::Type::Array) {
            for (const auto& language : order.arrayValue()) {
                if (language.isString())
                    _stringsOrdering.push_back(language.stringValue());
            }
        }
        _localizedStrings = read.value["strings"];
    }
    _currentStringsOrdering = _stringsOrdering;
    const std::string country = Subscriber::current()->state().isoCountryCode;
    if (!country.empty() && containsLanguage(_stringsOrdering, country))
        _telephonyPrimaryLanguage = country;
}

KSSetupGreetingLanguages::~KSSetupGreetingLanguages() {
    cancelWifiScan();
    stopCycling();
}

void KSSetupGreetingLanguages::startCyclingWithDelayInterval(double delay, double interval,
                                                             std::function<void()> tick) {
    stopCycling();
    _cycleTimer = RunLoopTimer::withFireDate(Date::now().dateByAddingTimeInterval(delay), interval, true,
                                             [tick = std::move(tick)](RunLoopTimer&) { tick(); });
    RunLoop::main().addTimerForMode(_cycleTimer, RunLoopMode::Common);
}

void KSSetupGreetingLanguages::stopCycling() {
    if (_cycleTimer) {
        _cycleTimer->invalidate();
        _cycleTimer = nullptr;
    }
}

std::vector<std::string> KSSetupGreetingLanguages::importantLanguageIdentifiers() const {
    std::vector<std::string> languages;
    if (_telephonyPrimaryLanguage)
        languages.push_back(*_telephonyPrimaryLanguage);
    if (_wifiPrimaryLanguage && (languages.empty() || languages.front() != *_wifiPrimaryLanguage))
        languages.push_back(*_wifiPrimaryLanguage);
    if (languages.empty())
        return {"en", "es"};
    if (languages.size() == 1)
        languages.push_back(languages.front() == "en" ? "es" : "en");
    return languages;
}

bool KSSetupGreetingLanguages::_hasStringsForLanguage(const std::string& language) const {
    return _localizedStrings.isDictionary() && _localizedStrings.contains(language);
}

bool KSSetupGreetingLanguages::updateWifiPrimaryLanguageFromGuessedCountries(const std::vector<std::string>& countries) {
    // For each country its languages, the most preferred last, each in the
    // first form the greetings have.
    std::vector<std::vector<std::string>> lists;
    for (const auto& country : countries) {
        std::vector<std::string> list;
        auto preferred = LanguageRegions::preferredLanguagesForRegion(country);
        for (auto language = preferred.rbegin(); language != preferred.rend(); ++language) {
            const std::string regional = *language + "-" + upper(country);
            const auto parent = LanguageRegions::parentLocaleIdentifierForIdentifier(regional);
            if (_hasStringsForLanguage(regional))
                list.push_back(regional);
            else if (parent && _hasStringsForLanguage(*parent))
                list.push_back(*parent);
            else if (_hasStringsForLanguage(*language))
                list.push_back(*language);
        }
        lists.push_back(std::move(list));
    }
    // Each country's first choice, then each one's second, and so on.
    std::vector<std::string> merged;
    bool remaining = true;
    while (remaining) {
        remaining = false;
        for (auto& list : lists) {
            if (list.empty())
                continue;
            if (!containsLanguage(merged, list.back()))
                merged.push_back(list.back());
            list.pop_back();
            remaining = remaining || !list.empty();
        }
    }
    if (merged.empty())
        return false;
    const std::string first = importantLanguageIdentifiers().front();
    _wifiPrimaryLanguage = merged.front();
    return first != *_wifiPrimaryLanguage;
}

void KSSetupGreetingLanguages::resetOrdering() {
    const auto shown =
        static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(_currentStringIndex, _currentStringsOrdering.size()));
    _currentStringsOrdering.erase(_currentStringsOrdering.begin(), _currentStringsOrdering.begin() + shown);
    const auto important = importantLanguageIdentifiers();
    std::erase_if(_currentStringsOrdering,
                  [&](const std::string& language) { return containsLanguage(important, language); });
    _currentStringsOrdering.insert(_currentStringsOrdering.begin(), important.begin(), important.end());
    _currentStringIndex = 0;
    _shouldResetOrderingOnNextCycle = false;
}

void KSSetupGreetingLanguages::advanceToIndex(std::uint64_t index) {
    bool reorder = _shouldResetOrderingOnNextCycle;
    if (index >= _currentStringsOrdering.size()) {
        _currentStringsOrdering = _stringsOrdering;
        _currentStringIndex = 0;
    } else {
        _currentStringIndex = index;
        reorder = reorder || index >= kIndexForImportantLanguagesAgain;
    }
    if (reorder)
        resetOrdering();
}

std::optional<std::string> KSSetupGreetingLanguages::currentLanguageIdentifier() const {
    if (_currentStringIndex >= _currentStringsOrdering.size())
        return std::nullopt;
    return _currentStringsOrdering[_currentStringIndex];
}

std::string KSSetupGreetingLanguages::currentTextForKey(const char* key) const {
    const auto language = currentLanguageIdentifier();
    if (!language || !_localizedStrings.isDictionary())
        return {};
    return _localizedStrings[*language][key].stringValue("");
}

void KSSetupGreetingLanguages::startWifiScan(std::function<void(bool firstLanguageChanged)> completion) {
    if (_wifiScanner)
        return;
    _wifiScanner = std::make_shared<KSSetupWiFiScanner>();
    const std::weak_ptr<KSSetupGreetingLanguages> weakSelf = sharedFromThis<KSSetupGreetingLanguages>();
    _wifiScanner->beginScanningWithCompletionHandler(
        [weakSelf, completion = std::move(completion)](const std::optional<std::vector<std::string>>& countries) {
            DispatchQueue::main()->async([weakSelf, completion, countries] {
                const auto self = weakSelf.lock();
                if (!self)
                    return;
                self->_wifiScanner = nullptr;
                const bool changed =
                    self->updateWifiPrimaryLanguageFromGuessedCountries(countries.value_or(std::vector<std::string>{}));
                if (completion)
                    completion(changed);
            });
        });
}

void KSSetupGreetingLanguages::cancelWifiScan() {
    if (_wifiScanner) {
        _wifiScanner->cancel();
        _wifiScanner = nullptr;
    }
}
