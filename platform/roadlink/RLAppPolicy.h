#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

// The key of an application's info dictionary that declares its car support:
// a dictionary whose "RLCarCategory" names what it does on the car: "screen"
// (its own car screen), "audio" (played through the music interface) or
// "messaging" (no screen of its own).
inline constexpr std::string_view RLCarDeclarationInfoKey = "RLCarDeclaration";

// What an application may do on the car screen.
class RLAppPolicy final : public Object {
public:
    RLAppPolicy(bool carSupported, bool canDisplayOnCarScreen, bool launchUsingMusicUIService,
                bool launchUsingVoiceAssistant = false);

    bool isCarSupported() const { return _carSupported; }
    bool canDisplayOnCarScreen() const { return _canDisplayOnCarScreen; }
    bool launchUsingMusicUIService() const { return _launchUsingMusicUIService; }
    // A messaging application: the car reaches it through the voice assistant.
    bool launchUsingVoiceAssistant() const { return _launchUsingVoiceAssistant; }

    std::string description() const override;

private:
    const bool _carSupported;
    const bool _canDisplayOnCarScreen;
    const bool _launchUsingMusicUIService;
    const bool _launchUsingVoiceAssistant;
};

// Turns an application's car declaration into its policy, for the current
// country and the accessory protocols the car speaks. Main thread only.
class RLAppPolicyEvaluator final : public Object {
public:
    // The declaration in an application's info dictionary, or nothing.
    static Value declarationFromInfoDictionary(const Value& info);

    // nullptr for a declaration that is not a dictionary. Outside a country
    // that supports car integration nothing is supported.
    std::shared_ptr<RLAppPolicy> effectivePolicyForAppDeclaration(const Value& declaration) const;
    // How many declarations were evaluated.
    std::size_t evaluationCount() const { return _evaluationCount; }

    bool isGeoSupported() const { return _geoSupported; }
    void setGeoSupported(bool supported) { _geoSupported = supported; }
    // Protocols a simulated accessory adds to those the car speaks.
    const std::set<std::string>& simulatedAccessoryProtocols() const { return _simulatedAccessoryProtocols; }
    void setSimulatedAccessoryProtocols(std::set<std::string> protocols) {
        _simulatedAccessoryProtocols = std::move(protocols);
    }

private:
    bool _geoSupported = false;
    std::set<std::string> _simulatedAccessoryProtocols;
    mutable std::size_t _evaluationCount = 0;
};
