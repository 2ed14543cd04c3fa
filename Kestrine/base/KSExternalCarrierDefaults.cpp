/*
 * Reads the carrier's preference domain. The binding step ties each property name to a stored key
 * and a default, and each getter then asks the base class for its value by property name. That
 * name is the only link between the two, so the string in a getter must match the bound one letter
 * for letter.
 */
#include "base/KSExternalCarrierDefaults.h"

// Names the domain and nothing more; the keys are bound in _bindAndRegisterDefaults.
KSExternalCarrierDefaults::KSExternalCarrierDefaults() : SWAbstractDefaultDomain("com.orvane.carrier") {}

void KSExternalCarrierDefaults::_bindAndRegisterDefaults() {
    // The first string is the name the getter uses, the second the key in the domain. The null
    // default belongs to a property whose getter returns an optional, so that an unset number is
    // none rather than some made-up text.
    bindPropertyWithDefaultKeyToDefaultValueOptions("customerServicePhoneNumber",
                                                    "CustomerServicePhoneNumber", nullptr,
                                                    SWDefaultBindingOptionRegisterDefault);
    // With false as the default, the voicemail UI is hidden only when the domain asks for it.
    bindPropertyWithDefaultKeyToDefaultValueOptions("shouldHideAllVoicemailUI", "ShouldHideAllVoicemailUI",
                                                    false, SWDefaultBindingOptionRegisterDefault);
    // Property and key differ by more than their first letter here: the getter asks for
    // "disabledApplicationIDs", the domain stores "DisabledApplications".
    bindPropertyWithDefaultKeyToDefaultValueOptions("disabledApplicationIDs", "DisabledApplications", nullptr,
                                                    SWDefaultBindingOptionRegisterDefault);
    bindPropertyWithDefaultKeyToDefaultValueOptions("carrierName", "CarrierName", nullptr,
                                                    SWDefaultBindingOptionRegisterDefault);
    bindPropertyWithDefaultKeyToDefaultValueOptions("showClass0SMSFromField", "ShowClass0SMSFromField", false,
                                                    SWDefaultBindingOptionRegisterDefault);
    bindPropertyWithDefaultKeyToDefaultValueOptions("homeCountryCode", "HomeCountryCode", nullptr,
                                                    SWDefaultBindingOptionRegisterDefault);
    // This list and the next are bound separately, and both are called strings as properties but
    // patterns as keys. A change to one name has to keep to its own side of the pair.
    bindPropertyWithDefaultKeyToDefaultValueOptions("ussdFilterStrings", "USSDFilterPatterns", nullptr,
                                                    SWDefaultBindingOptionRegisterDefault);
    bindPropertyWithDefaultKeyToDefaultValueOptions("ussdFilterSometimesStrings",
                                                    "USSDFilterSometimesPatterns", nullptr,
                                                    SWDefaultBindingOptionRegisterDefault);
    // An absent key reads as false, so activation counts as not repeatable until the domain says
    // otherwise.
    bindPropertyWithDefaultKeyToDefaultValueOptions("canReinitiateActivation", "UserCanReinitiateActivation",
                                                    false, SWDefaultBindingOptionRegisterDefault);
}

std::optional<std::string> KSExternalCarrierDefaults::customerServicePhoneNumber() const {
    return stringForProperty("customerServicePhoneNumber");
}

bool KSExternalCarrierDefaults::shouldHideAllVoicemailUI() const {
    return boolForProperty("shouldHideAllVoicemailUI");
}

// The optional lets a caller tell a list that is not set from one that is set but empty.
std::optional<std::vector<std::string>> KSExternalCarrierDefaults::disabledApplicationIDs() const {
    return stringArrayForProperty("disabledApplicationIDs");
}

std::optional<std::string> KSExternalCarrierDefaults::carrierName() const {
    return stringForProperty("carrierName");
}

bool KSExternalCarrierDefaults::showClass0SMSFromField() const {
    return boolForProperty("showClass0SMSFromField");
}

std::optional<std::string> KSExternalCarrierDefaults::homeCountryCode() const {
    return stringForProperty("homeCountryCode");
}

// Reads the first of the two filter lists alone; a caller that wants both has to ask for each.
std::optional<std::vector<std::string>> KSExternalCarrierDefaults::ussdFilterStrings() const {
    return stringArrayForProperty("ussdFilterStrings");
}

std::optional<std::vector<std::string>> KSExternalCarrierDefaults::ussdFilterSometimesStrings() const {
    return stringArrayForProperty("ussdFilterSometimesStrings");
}

bool KSExternalCarrierDefaults::canReinitiateActivation() const {
    return boolForProperty("canReinitiateActivation");
}
