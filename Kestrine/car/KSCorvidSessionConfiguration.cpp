/*
 * Gathers the facts of one car session into a single object, either from a connected car or, with
 * no car, for a settings layout. Both factories take a snapshot: affordances, driver side, scale
 * and bounds are copied once and don't follow the device or screen afterwards. Night state is
 * instead asked of the vehicle information on each call. Geo support, simulated accessory
 * protocols and app policies go through one evaluator made in the constructor, and the policies it
 * yields are kept by bundle identifier.
 */
#include "car/KSCorvidSessionConfiguration.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationInfo.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "roadlink/RLAppPolicy.h"
#include "roadlink/RLCarDevice.h"
#include "roadlink/RLVehicleInformation.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKSDisplay.h"

namespace {

constexpr std::int64_t kInteractionModelTouch = 1 << 0;
constexpr std::int64_t kInteractionModelKnob = 1 << 1;

// Translates the device's model bits into affordance bits, which are numbered differently. Models
// 3 (touch and knob) with touch level 0 gives 1 | 4 = 5; with touch level 1 it gives 1 | 2 = 3.
std::uint64_t affordancesFor(const RLCarDevice& device) {
    const auto& models = device.screenInteractionModels();
    if (!models) {
        return 0;
    }
    std::uint64_t affordances = 0;
    if (*models & kInteractionModelKnob) {
        affordances |= kKSCorvidInteractionAffordanceKnob;
    }
    if (*models & kInteractionModelTouch) {
        // Touch levels other than 0 and 1 add no touch bit, so at most one of the two touch
        // affordances is set.
        if (device.screenTouchLevels() == 1) {
            affordances |= kKSCorvidInteractionAffordanceHighFidelityTouch;
        } else if (device.screenTouchLevels() == 0) {
            affordances |= kKSCorvidInteractionAffordanceLowFidelityTouch;
        }
    }
    return affordances;
}

} // namespace

KSCorvidSessionConfiguration::KSCorvidSessionConfiguration()
    : _appPolicyEvaluator(std::make_shared<RLAppPolicyEvaluator>()) {}

std::shared_ptr<KSCorvidSessionConfiguration>
KSCorvidSessionConfiguration::withVehicleInformationDeviceScreenDisplay(
    std::shared_ptr<RLVehicleInformation> vehicleInformation, std::shared_ptr<RLCarDevice> device,
    std::shared_ptr<TKScreen> screen, std::shared_ptr<WKSDisplay> display) {
    // Checked before the device and screen are dereferenced below. The display has no check
    // because it may be null.
    KS_PARAMETER_ASSERT(vehicleInformation);
    KS_PARAMETER_ASSERT(device);
    KS_PARAMETER_ASSERT(screen);
    auto configuration = std::make_shared<KSCorvidSessionConfiguration>();
    configuration->_interactionAffordances = affordancesFor(*device);
    configuration->_layoutJustification = device->rightHandDrive()
                                              ? KSCorvidLayoutJustification::RightHandDrive
                                              : KSCorvidLayoutJustification::LeftHandDrive;
    configuration->_screenScale = screen->scale();
    configuration->_screenSupportsFocus = device->screenSupportsFocus();
    // The display's reference bounds win when there is a display; the screen's bounds are the
    // fallback. The scale comes from the screen in both cases.
    configuration->_screenBounds = display ? display->referenceBounds() : screen->bounds();
    configuration->_connectedWirelessly = device->transportType() == RLCarTransportType::Wireless;
    configuration->_OEMIconVisible = device->isOEMIconVisible();
    configuration->_acBackSupported = device->supportsEnhancedRequestCarUI();
    // The moves come last: they empty the parameters, and the lines above still read through
    // device, screen and display.
    configuration->_vehicleInformation = std::move(vehicleInformation);
    configuration->_device = std::move(device);
    configuration->_screen = std::move(screen);
    configuration->_display = std::move(display);
    return configuration;
}

std::shared_ptr<KSCorvidSessionConfiguration>
KSCorvidSessionConfiguration::configurationForSettingsLayoutWithId(std::string layoutId) {
    return configurationForSettingsLayoutWithIdOnScreen(std::move(layoutId), TKScreen::mainScreen());
}

std::shared_ptr<KSCorvidSessionConfiguration>
KSCorvidSessionConfiguration::configurationForSettingsLayoutWithIdOnScreen(std::string layoutId,
                                                                           std::shared_ptr<TKScreen> screen) {
    auto configuration = std::make_shared<KSCorvidSessionConfiguration>();
    configuration->_interactionAffordances = kKSCorvidInteractionAffordanceHighFidelityTouch;
    // A null screen is accepted here: the scale then stays 1 and the bounds keep their default
    // value. Device, display and vehicle information are left null in this form.
    if (screen) {
        configuration->_screenScale = screen->scale();
        configuration->_screenBounds = screen->bounds();
    }
    configuration->_screen = std::move(screen);
    configuration->_layoutId = std::move(layoutId);
    configuration->setGeoSupported(true);
    return configuration;
}

// Looks up the policy in three steps: the declaration, the cache, then the evaluator. The map has
// no lock, which is why the main thread is asserted.
std::shared_ptr<RLAppPolicy> KSCorvidSessionConfiguration::policyForApp(const KSApplication& application) {
    KS_ASSERT_MAIN_THREAD();
    const auto& info = application.info();
    const Value declaration =
        info ? RLAppPolicyEvaluator::declarationFromInfoDictionary(info->infoDictionary()) : Value();
    // This test comes before the cache lookup, so an application without a declaration gets
    // nullptr even if a policy is stored under its identifier.
    if (declaration.isNull()) {
        return nullptr;
    }
    const std::string& bundleIdentifier = application.bundleIdentifier();
    if (const auto cached = _appPolicyForBundleID.find(bundleIdentifier);
        cached != _appPolicyForBundleID.end()) {
        return cached->second;
    }
    auto policy = _appPolicyEvaluator->effectivePolicyForAppDeclaration(declaration);
    // A null result isn't stored, so the next call for that application asks the evaluator again.
    if (policy) {
        _appPolicyForBundleID[bundleIdentifier] = policy;
    }
    return policy;
}

bool KSCorvidSessionConfiguration::isAmbientBrightnessNighttime() const {
    // The settings-layout form has no vehicle information and so answers false.
    return _vehicleInformation && _vehicleInformation->ambientBrightness() == RLVehicleInformation::Night;
}

bool KSCorvidSessionConfiguration::isGeoSupported() const {
    return _appPolicyEvaluator->isGeoSupported();
}

void KSCorvidSessionConfiguration::setGeoSupported(bool supported) {
    _appPolicyEvaluator->setGeoSupported(supported);
}

void KSCorvidSessionConfiguration::setKnownVehicle(bool known) {
    KS_ASSERT_MAIN_THREAD();
    _knownVehicle = known;
}

void KSCorvidSessionConfiguration::setPairedVehicle(bool paired) {
    KS_ASSERT_MAIN_THREAD();
    _pairedVehicle = paired;
}

const std::set<std::string>& KSCorvidSessionConfiguration::simulatedAccessoryProtocols() const {
    return _appPolicyEvaluator->simulatedAccessoryProtocols();
}

void KSCorvidSessionConfiguration::setSimulatedAccessoryProtocols(std::set<std::string> protocols) {
    _appPolicyEvaluator->setSimulatedAccessoryProtocols(std::move(protocols));
}

std::string KSCorvidSessionConfiguration::description() const {
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendObjectWithName(_display, "display");
    builder.appendUnsignedIntegerWithName(_interactionAffordances, "interactionAffordances");
    builder.appendIntegerWithName(static_cast<std::int64_t>(_layoutJustification), "layoutJustification");
    builder.appendBoolWithName(_connectedWirelessly, "connectedWirelessly");
    builder.appendBoolWithName(_knownVehicle, "knownVehicle");
    builder.appendBoolWithName(_pairedVehicle, "pairedVehicle");
    // The car form starts without a layout identifier, and the optional must not be dereferenced
    // while empty.
    if (_layoutId) {
        builder.appendStringWithName(*_layoutId, "layoutId");
    }
    return builder.build();
}
