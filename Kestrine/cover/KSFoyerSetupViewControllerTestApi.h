/*
 * Forwards calls from tests to three private methods of KSFoyerSetupViewController, which names
 * this class as a friend; decltype(auto) keeps each method's exact return type, so changing a
 * return type there needs no change here.
 */
#pragma once

#include "cover/KSFoyerSetupViewController.h"

// What tests reach inside KSFoyerSetupViewController.
class KSFoyerSetupViewControllerTestApi {
public:
    static decltype(auto) importantLanguageIdentifiers(const KSFoyerSetupViewController& self) {
        return self._importantLanguageIdentifiers();
    }
    static decltype(auto)
    updateWifiPrimaryLanguageFromGuessedCountries(KSFoyerSetupViewController& self,
                                                  const std::vector<std::string>& countries) {
        return self._updateWifiPrimaryLanguageFromGuessedCountries(countries);
    }
    static decltype(auto) currentLanguageIdentifier(const KSFoyerSetupViewController& self) {
        return self._currentLanguageIdentifier();
    }
};
