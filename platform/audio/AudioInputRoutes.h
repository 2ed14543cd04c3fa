#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Posted in process (object: the routes) when the pickable routes change,
// and when the headphone jack is plugged or unplugged.
inline constexpr std::string_view AudioInputRoutesPickableRoutesDidChangeNotification =
    "AudioInputRoutesPickableRoutesDidChangeNotification";
inline constexpr std::string_view AudioInputRoutesHeadphoneJackDidChangeNotification =
    "AudioInputRoutesHeadphoneJackDidChangeNotification";

// A route voice input and spoken answers can take.
struct AudioInputRoute {
    // "Speaker", "Receiver", "Headphone", "HeadsetBT", "HeadphonesBT", ...
    std::string name;
    // Unique; a wireless route's begins with its device's address.
    std::string uid;
    bool wireless = false;

    bool operator==(const AudioInputRoute& other) const = default;
};

// The audio input side of the simulated device: whether it has a
// microphone at all, the headphone jack (and whether what is plugged in has
// a microphone), and the routes that can be picked for a category of use
// ("VoiceCommand_WithBluetooth" lists the Bluetooth routes as well). Tests
// and the simulation change it. A registry singleton; main thread only.
class AudioInputRoutes final : public Object {
public:
    static constexpr std::string_view kVoiceCommandWithBluetoothCategory = "VoiceCommand_WithBluetooth";

    static std::shared_ptr<AudioInputRoutes> sharedInstance();

    bool hasAudioInputDevice() const { return _hasInputDevice; }
    void setHasAudioInputDevice(bool has) { _hasInputDevice = has; }

    bool headphoneJackIsConnected() const { return _jackConnected; }
    bool headphoneJackHasInput() const { return _jackConnected && _jackHasInput; }
    // Posts AudioInputRoutesHeadphoneJackDidChangeNotification.
    void setHeadphoneJack(bool connected, bool hasMicrophone);

    // The routes of the category, wireless ones only for a category that allows them.
    std::vector<AudioInputRoute> pickableRoutesForCategory(std::string_view category) const;
    // Posts AudioInputRoutesPickableRoutesDidChangeNotification.
    void setPickableRoutes(std::vector<AudioInputRoute> routes);
    // Sends audio along the route; an error text when it is not pickable.
    std::optional<std::string> pickRoute(const AudioInputRoute& route);
    const std::optional<AudioInputRoute>& pickedRoute() const { return _picked; }

    // Tells the hands-free device of that address that its voice command is over.
    void endVoiceCommandForDeviceAddress(const std::string& address) { _endedVoiceCommands.push_back(address); }
    const std::vector<std::string>& endedVoiceCommandAddresses() const { return _endedVoiceCommands; }

private:
    bool _hasInputDevice = true;
    bool _jackConnected = false;
    bool _jackHasInput = false;
    std::vector<AudioInputRoute> _routes{{"Receiver", "Built-In Receiver", false},
                                         {"Speaker", "Built-In Speaker", false}};
    std::vector<std::string> _endedVoiceCommands;
    std::optional<AudioInputRoute> _picked;
};
