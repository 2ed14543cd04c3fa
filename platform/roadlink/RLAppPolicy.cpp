/*
 * Turns a declared category into a set of permissions. The static lookup takes the declaration out
 * of an info dictionary, and the evaluator combines its category with the country flag into a
 * policy whose flags cannot change afterwards.
 */
#include "roadlink/RLAppPolicy.h"

#include <fmt/format.h>

RLAppPolicy::RLAppPolicy(bool carSupported, bool canDisplayOnCarScreen, bool launchUsingMusicUIService,
                         bool launchUsingVoiceAssistant)
    : _carSupported(carSupported), _canDisplayOnCarScreen(canDisplayOnCarScreen),
      _launchUsingMusicUIService(launchUsingMusicUIService), _launchUsingVoiceAssistant(launchUsingVoiceAssistant) {}

std::string RLAppPolicy::description() const {
    return fmt::format(
        "<RLAppPolicy: {}; carSupported = {}; canDisplayOnCarScreen = {}; launchUsingMusicUIService = {}; "
        "launchUsingVoiceAssistant = {}>",
        static_cast<const void*>(this), _carSupported ? "YES" : "NO", _canDisplayOnCarScreen ? "YES" : "NO",
        _launchUsingMusicUIService ? "YES" : "NO", _launchUsingVoiceAssistant ? "YES" : "NO");
}

Value RLAppPolicyEvaluator::declarationFromInfoDictionary(const Value& info) {
    if (!info.isDictionary()) {
        return Value();
    }
    return info[std::string(RLCarDeclarationInfoKey)];
}

std::shared_ptr<RLAppPolicy>
RLAppPolicyEvaluator::effectivePolicyForAppDeclaration(const Value& declaration) const {
    if (!declaration.isDictionary()) {
        return nullptr;
    }
    // Counted after the dictionary check, so a rejected declaration leaves the count alone. The
    // counter is mutable because this method is const.
    ++_evaluationCount;
    const Value category = declaration["RLCarCategory"];
    const std::string kind = category.isString() ? category.stringValue() : std::string();
    // An unknown or missing category still yields a policy, with every flag false, rather than
    // nullptr. With the country flag on, "audio" sets carSupported and launchUsingMusicUIService
    // and leaves the other two false.
    const bool supported = _geoSupported && (kind == "screen" || kind == "audio" || kind == "messaging");
    return std::make_shared<RLAppPolicy>(supported, supported && kind == "screen", supported && kind == "audio",
                                         supported && kind == "messaging");
}
