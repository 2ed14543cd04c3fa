#pragma once

#include "sillwork/SWAbstractDefaultDomain.h"

#include <optional>
#include <string>
#include <vector>

// The system-wide preferences (locale, languages, keyboards) of the "any
// application" scope for the current user. Nothing is bound: each accessor
// reads and writes the platform store of that scope itself.
//
// The setters change the store at once but do not synchronize; a caller that
// needs the values on disk synchronizes the scope afterwards.
class KSExternalGlobalDefaults final : public SWAbstractDefaultDomain {
public:
    KSExternalGlobalDefaults();

    // "OrvaneLocale", any host.
    std::optional<std::string> locale() const;
    void setLocale(const std::optional<std::string>& locale);
    // "OrvaneLanguages", any host: language codes, most preferred first.
    std::optional<std::vector<std::string>> languages() const;
    void setLanguages(const std::optional<std::vector<std::string>>& languages);
    // "OrvaneKeyboards", any host.
    std::optional<std::vector<std::string>> keyboards() const;
    void setKeyboards(const std::optional<std::vector<std::string>>& keyboards);

    // Removes "KSFormattedPhoneNumber" of the current host (not any host) and
    // synchronizes that scope; nothing happens when it is absent.
    void removeFormattedPhoneNumberFromGlobalPreferences();
    // Drops what the process holds of the scope, so that the next reads see
    // what other processes wrote.
    void flushExternalCaches();
};
