#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Posted in process, with the device as object, when the car gives its screen
// back to the phone, and when it takes it for its own interface.
inline constexpr std::string_view RLCarDeviceScreenBecameAvailableNotification =
    "RLCarDeviceScreenBecameAvailableNotification";
inline constexpr std::string_view RLCarDeviceScreenBecameUnavailableNotification =
    "RLCarDeviceScreenBecameUnavailableNotification";
// Posted, with the device as object, when the car's electronic toll
// collection state changes; it may come on any thread.
inline constexpr std::string_view RLCarDeviceElectronicTollCollectionStateChangedNotification =
    "RLCarDeviceElectronicTollCollectionStateChangedNotification";

// How the phone reaches the car.
enum class RLCarTransportType : std::int64_t { Unknown = 0, USB = 1, Bluetooth = 2, Wireless = 3 };

// What the car asks of the phone. Every operation is optional.
class RLCarDeviceDelegate {
public:
    virtual ~RLCarDeviceDelegate() = default;

    // The car wants the phone's interface for an application URL.
    virtual void carDeviceShowUIForURL(const std::shared_ptr<class RLCarDevice>& /*device*/,
                                       const std::string& /*url*/) {}
    // The car's voice button: 0 pre-heat, 1 down, 2 up.
    virtual void carDeviceAssistantRequest(const std::shared_ptr<class RLCarDevice>& /*device*/,
                                           std::int64_t /*action*/) {}
    // The car's knob turned by detents (positive clockwise), or was pressed.
    virtual void carDeviceKnobTurned(const std::shared_ptr<class RLCarDevice>& /*device*/, std::int64_t /*detents*/) {}
    virtual void carDeviceKnobPressed(const std::shared_ptr<class RLCarDevice>& /*device*/) {}
};

// Gives the borrowed screen back when it ends.
class RLCarScreenBorrowToken final : public Object {
public:
    RLCarScreenBorrowToken(std::weak_ptr<RLCarDevice> device, std::string client, std::string reason);
    ~RLCarScreenBorrowToken() override;

    const std::string& client() const { return _client; }
    const std::string& reason() const { return _reason; }

private:
    std::weak_ptr<RLCarDevice> _device;
    const std::string _client;
    const std::string _reason;
};

// The connected car, as the media framework reports it: what it is, and who
// shows on its screen (the phone, or the car maker's own interface). One is
// current while a car is connected. Main thread only.
class RLCarDevice final : public Object {
public:
    // One picture of the car maker's own icon, as the car offers it:
    // prerendered ones are whole icons, others a logo to lay over a canvas.
    struct OEMIcon {
        bool prerendered = false;
        int pixelWidth = 0;
        int pixelHeight = 0;
        std::vector<std::uint8_t> imageData;
    };

    struct Description {
        std::string certificateSerialNumber;
        bool rightHandDrive = false;
        RLCarTransportType transportType = RLCarTransportType::USB;
        bool oemIconVisible = true;
        std::string oemIconLabel;
        std::vector<OEMIcon> oemIcons;
        // The car takes a request for its own interface with a URL ("oem:back").
        bool supportsEnhancedRequestCarUI = false;
        // What the car's screen offers: bits of its interaction models (bit 0
        // touch, bit 1 a knob or touchpad), none when it does not say; its
        // touch level (0 low fidelity, 1 high fidelity); whether it moves focus.
        std::optional<std::int64_t> screenInteractionModels = 1;
        std::int64_t screenTouchLevels = 1;
        bool screenSupportsFocus = false;
    };

    explicit RLCarDevice(Description description);

    // The connected car, or nullptr.
    static std::shared_ptr<RLCarDevice> currentCarDevice();
    // Simulation: the car that connects (nullptr when it goes).
    static void setCurrentCarDevice(std::shared_ptr<RLCarDevice> device);

    const std::string& accessoryCertificateSerialNumber() const {
        return _description.certificateSerialNumber;
    }
    bool rightHandDrive() const { return _description.rightHandDrive; }
    RLCarTransportType transportType() const { return _description.transportType; }
    bool isOEMIconVisible() const { return _description.oemIconVisible; }
    const std::string& oemIconLabel() const { return _description.oemIconLabel; }
    const std::vector<OEMIcon>& oemIcons() const { return _description.oemIcons; }
    bool supportsEnhancedRequestCarUI() const { return _description.supportsEnhancedRequestCarUI; }
    const std::optional<std::int64_t>& screenInteractionModels() const {
        return _description.screenInteractionModels;
    }
    std::int64_t screenTouchLevels() const { return _description.screenTouchLevels; }
    bool screenSupportsFocus() const { return _description.screenSupportsFocus; }
    // The car's electronic toll collection: 0 unknown, 1 not present, 2 a
    // card is in and ready, 3 present without a usable card.
    std::int64_t electronicTollCollectionState() const { return _electronicTollCollectionState; }
    // Simulation: the car reports a new toll collection state.
    void setElectronicTollCollectionState(std::int64_t state);
    // Simulation: the driver turns the knob (positive clockwise) or presses
    // it; the delegate hears of it. A turn of no detents is nothing.
    void turnKnob(std::int64_t detents);
    void pressKnob();

    std::shared_ptr<RLCarDeviceDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<RLCarDeviceDelegate>& delegate) { _delegate = delegate; }

    // The phone shows on the car's screen for the client (taking it back from
    // the car's interface, which posts that the screen became available).
    void takeScreenForClientReason(const std::string& client, const std::string& reason);
    // The phone shows on the car's screen until the token ends; then the
    // screen goes back to whoever had it.
    std::shared_ptr<RLCarScreenBorrowToken> borrowScreenForClientReason(const std::string& client,
                                                                        const std::string& reason);
    // The car shows its own interface (for a URL such as "oem:back", when given).
    void requestCarUIForURL(const std::optional<std::string>& url);

    // The phone's interface is on the car's screen: taken, or borrowed.
    bool isScreenShowingPhone() const { return _screenTaken || _borrowCount > 0; }
    std::size_t borrowCount() const { return _borrowCount; }
    // The URLs of the car-interface requests, in order (an empty string for none).
    const std::vector<std::string>& carUIRequests() const { return _carUIRequests; }

private:
    friend class RLCarScreenBorrowToken;
    void _returnBorrowedScreen();
    void _setShowingPhone(bool wasShowing);

    const Description _description;
    std::weak_ptr<RLCarDeviceDelegate> _delegate;
    bool _screenTaken = false;
    std::size_t _borrowCount = 0;
    std::vector<std::string> _carUIRequests;
    std::int64_t _electronicTollCollectionState = 1;
};
