#pragma once

#include <string>
#include <string_view>
#include <vector>

// A locale, named by its identifier ("en-US", "de_DE", "zh-Hans-CN").
//
// The current locale and the user's preferred languages are settings of the
// simulated device; until something sets them they are "en-US" and ["en"].
class Locale {
public:
    explicit Locale(std::string localeIdentifier);

    const std::string& localeIdentifier() const { return _localeIdentifier; }

    bool operator==(const Locale& other) const = default;

    // Posted in process (no object) after the current locale changed to another.
    static constexpr std::string_view kCurrentLocaleDidChangeNotification = "CurrentLocaleDidChangeNotification";

    static Locale currentLocale();
    // A change posts kCurrentLocaleDidChangeNotification on the caller's thread.
    static void setCurrentLocale(const Locale& locale);

    // Language identifiers, most preferred first ("de-AT", "en").
    static std::vector<std::string> preferredLanguages();
    static void setPreferredLanguages(std::vector<std::string> languages);

private:
    std::string _localeIdentifier;
};
