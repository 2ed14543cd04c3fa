/*
 * Gathers the preference domains of other components behind one owner. Each public getter is
 * paired with a private lazy member of the same type, and callers reach a domain only through its
 * getter. Supporting another domain takes its include, a getter, a lazy member and the getter's
 * body.
 */
#pragma once

#include "base/KSExternalCarrierDefaults.h"
#include "base/KSExternalDemoDefaults.h"
#include "base/KSExternalDuoloDefaults.h"
#include "base/KSExternalGlobalDefaults.h"
#include "base/KSExternalOperatorDefaults.h"
#include "base/KSExternalPhoneDefaults.h"
#include "base/KSExternalSMSDefaults.h"
#include "base/KSExternalSettingsDefaults.h"
#include "base/KSExternalSetupDefaults.h"
#include "base/KSExternalSoundsDefaults.h"
#include "base/KSExternalViewkitDefaults.h"
#include "base/KSExternalWifiDefaults.h"
#include "kestrinefoundation/KSAbstractDefaults.h"

#include <memory>

// The preference domains other components own and the shell reads or writes,
// one object per domain, each made on first use and then kept (never null).
// The shell reads them when needed; it does not observe them.
class KSExternalDefaults final : public KSAbstractDefaults {
public:
    // The getters return shared pointers, so a caller may hold on to a domain object, and it is
    // the same one that other callers get. A change made through it is therefore made on the
    // object they all use.
    std::shared_ptr<KSExternalGlobalDefaults> globalDefaults() const;
    std::shared_ptr<KSExternalCarrierDefaults> carrierDefaults() const;
    std::shared_ptr<KSExternalOperatorDefaults> operatorDefaults() const;
    std::shared_ptr<KSExternalViewkitDefaults> viewkitDefaults() const;
    std::shared_ptr<KSExternalDuoloDefaults> duoloDefaults() const;
    std::shared_ptr<KSExternalDemoDefaults> demoDefaults() const;
    std::shared_ptr<KSExternalSetupDefaults> setupDefaults() const;
    std::shared_ptr<KSExternalSettingsDefaults> settingsDefaults() const;
    std::shared_ptr<KSExternalSMSDefaults> smsDefaults() const;
    std::shared_ptr<KSExternalPhoneDefaults> phoneDefaults() const;
    // Named after the network, but typed as the Wi-Fi defaults; look for its keys in that class.
    std::shared_ptr<KSExternalWifiDefaults> networkDefaults() const;
    std::shared_ptr<KSExternalSoundsDefaults> soundDefaults() const;

private:
    // The members are lazy so that building this object does not build a dozen domain objects with
    // it. Each is filled by the first call of its getter, so code in this class should go through
    // the getters or get() rather than expect a member to be filled already.
    LazyMember<KSExternalGlobalDefaults> _globalDefaults;
    LazyMember<KSExternalCarrierDefaults> _carrierDefaults;
    LazyMember<KSExternalOperatorDefaults> _operatorDefaults;
    LazyMember<KSExternalViewkitDefaults> _viewkitDefaults;
    LazyMember<KSExternalDuoloDefaults> _duoloDefaults;
    LazyMember<KSExternalDemoDefaults> _demoDefaults;
    LazyMember<KSExternalSetupDefaults> _setupDefaults;
    LazyMember<KSExternalSettingsDefaults> _settingsDefaults;
    LazyMember<KSExternalSMSDefaults> _smsDefaults;
    LazyMember<KSExternalPhoneDefaults> _phoneDefaults;
    LazyMember<KSExternalWifiDefaults> _networkDefaults;
    LazyMember<KSExternalSoundsDefaults> _soundDefaults;
};
