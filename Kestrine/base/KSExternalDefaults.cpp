/*
 * Hands out one settings object per preference domain. Each getter asks its own lazy member, which
 * builds the object on the first call and returns that same object afterwards. The getters do not
 * depend on one another, so they can be called in any order, and a domain that is not asked for is
 * not built.
 */
#include "base/KSExternalDefaults.h"

// The method can be const although its first call builds the object, because the lazy member does
// that work behind get().
std::shared_ptr<KSExternalGlobalDefaults> KSExternalDefaults::globalDefaults() const {
    return _globalDefaults.get();
}

std::shared_ptr<KSExternalCarrierDefaults> KSExternalDefaults::carrierDefaults() const {
    return _carrierDefaults.get();
}

std::shared_ptr<KSExternalOperatorDefaults> KSExternalDefaults::operatorDefaults() const {
    return _operatorDefaults.get();
}

std::shared_ptr<KSExternalViewkitDefaults> KSExternalDefaults::viewkitDefaults() const {
    return _viewkitDefaults.get();
}

std::shared_ptr<KSExternalDuoloDefaults> KSExternalDefaults::duoloDefaults() const {
    return _duoloDefaults.get();
}

std::shared_ptr<KSExternalDemoDefaults> KSExternalDefaults::demoDefaults() const {
    return _demoDefaults.get();
}

std::shared_ptr<KSExternalSetupDefaults> KSExternalDefaults::setupDefaults() const {
    return _setupDefaults.get();
}

std::shared_ptr<KSExternalSettingsDefaults> KSExternalDefaults::settingsDefaults() const {
    return _settingsDefaults.get();
}

std::shared_ptr<KSExternalSMSDefaults> KSExternalDefaults::smsDefaults() const {
    return _smsDefaults.get();
}

std::shared_ptr<KSExternalPhoneDefaults> KSExternalDefaults::phoneDefaults() const {
    return _phoneDefaults.get();
}

// The name and the type differ here: the network defaults are the Wi-Fi domain's object.
std::shared_ptr<KSExternalWifiDefaults> KSExternalDefaults::networkDefaults() const {
    return _networkDefaults.get();
}

std::shared_ptr<KSExternalSoundsDefaults> KSExternalDefaults::soundDefaults() const {
    return _soundDefaults.get();
}
