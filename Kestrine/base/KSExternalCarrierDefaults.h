/*
 * Declares read-only, typed access to the carrier's preferences. Flags come back as plain bools,
 * while texts and lists are optionals that can be none.
 */
#pragma once

#include "sillwork/SWAbstractDefaultDomain.h"

#include <optional>
#include <string>
#include <vector>

// The carrier's settings. Absent keys read as the bound defaults.
class KSExternalCarrierDefaults final : public SWAbstractDefaultDomain {
public:
    KSExternalCarrierDefaults();

    std::optional<std::string> customerServicePhoneNumber() const;
    bool shouldHideAllVoicemailUI() const;
    std::optional<std::vector<std::string>> disabledApplicationIDs() const;
    std::optional<std::string> carrierName() const;
    bool showClass0SMSFromField() const;
    std::optional<std::string> homeCountryCode() const;
    std::optional<std::vector<std::string>> ussdFilterStrings() const;
    std::optional<std::vector<std::string>> ussdFilterSometimesStrings() const;
    bool canReinitiateActivation() const;

private:
    // The getters find their values through what is bound here, so a new getter needs a binding
    // under the same property name.
    void _bindAndRegisterDefaults() override;
};
