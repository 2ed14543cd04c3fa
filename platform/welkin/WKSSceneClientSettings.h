#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class WKSMutableSceneClientSettings;

// What a scene's client (the application) asks of the host and the shell:
// how its status bar looks, what its launch image is, which orientation it
// is in and prefers, whether the idle timer and the proximity sensor are to
// work for it, how the control and notification centres may be revealed
// over it, its background style, the insets its windows leave for overlays,
// and the level and host it prefers, and any further values a kind of scene
// adds under its own keys (other settings). The host only carries them; the
// shell decides what each means.
//
// Integers whose meaning belongs to the shell (styles, modes) are kept as
// given. Records compare by value; a mutable record equals the immutable one
// with the same values.
class WKSSceneClientSettings : public Object, public SWDescriptionProviding {
public:
    WKSSceneClientSettings() = default;

    std::int64_t statusBarStyle() const { return _statusBarStyle; }
    bool statusBarHidden() const { return _statusBarHidden; }
    // The context (layer tree) the application draws its status bar into; 0: none.
    std::uint32_t statusBarContextID() const { return _statusBarContextID; }
    // What the status bar looks like before the application has drawn.
    std::int64_t defaultStatusBarStyle() const { return _defaultStatusBarStyle; }
    bool defaultStatusBarHidden() const { return _defaultStatusBarHidden; }
    // The launch image to show next time; empty: none named.
    const std::string& defaultPNGName() const { return _defaultPNGName; }
    // When that launch image expires, in seconds since the reference date
    // (infinity: never); 0 until the client names one.
    TimeInterval defaultPNGExpirationTime() const { return _defaultPNGExpirationTime; }
    // How a phone application runs on a larger screen (2: zoomed).
    std::int64_t compatibilityMode() const { return _compatibilityMode; }
    bool deviceOrientationEventsEnabled() const { return _deviceOrientationEventsEnabled; }
    // The orientation the client's interface is in; Unknown until it says.
    TKInterfaceOrientation interfaceOrientation() const { return _interfaceOrientation; }
    // The orientations the client's interface supports now; 0: as its bundle says.
    TKInterfaceOrientationMask supportedInterfaceOrientations() const {
        return _supportedInterfaceOrientations;
    }
    bool idleTimerDisabled() const { return _idleTimerDisabled; }
    // A bit set of the proximity-sensor uses the client wants.
    std::uint64_t proximityDetectionModes() const { return _proximityDetectionModes; }
    std::int64_t controlCenterRevealMode() const { return _controlCenterRevealMode; }
    std::int64_t notificationCenterRevealMode() const { return _notificationCenterRevealMode; }
    std::int64_t backgroundStyle() const { return _backgroundStyle; }
    // What the client's windows leave free for overlays (picture in picture).
    const EdgeInsets& primaryWindowOverlayInsets() const { return _primaryWindowOverlayInsets; }
    // The scene level the client asks for; the shell clamps it.
    double preferredLevel() const { return _preferredLevel; }
    // The process (bundle identifier) that the client wants to host the scene; empty: any.
    const std::string& preferredSceneHostIdentifier() const { return _preferredSceneHostIdentifier; }
    // The orientation a new scene of the client starts in; Unknown: no preference.
    TKInterfaceOrientation preferredInterfaceOrientation() const { return _preferredInterfaceOrientation; }
    // The further values of a kind of scene, by key; a key absent is unset.
    const Value::Dictionary& otherSettings() const { return _otherSettings; }
    // The value of one of them; null when unset.
    Value otherSettingForKey(std::string_view key) const;

    // An immutable copy (also of a mutable record) and a mutable one.
    std::shared_ptr<const WKSSceneClientSettings> copy() const;
    std::shared_ptr<WKSMutableSceneClientSettings> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

protected:
    // Made public by the mutable record.
    void setStatusBarStyle(std::int64_t style) { _statusBarStyle = style; }
    void setStatusBarHidden(bool hidden) { _statusBarHidden = hidden; }
    void setStatusBarContextID(std::uint32_t contextID) { _statusBarContextID = contextID; }
    void setDefaultStatusBarStyle(std::int64_t style) { _defaultStatusBarStyle = style; }
    void setDefaultStatusBarHidden(bool hidden) { _defaultStatusBarHidden = hidden; }
    void setDefaultPNGName(std::string name) { _defaultPNGName = std::move(name); }
    void setDefaultPNGExpirationTime(TimeInterval time) { _defaultPNGExpirationTime = time; }
    void setCompatibilityMode(std::int64_t mode) { _compatibilityMode = mode; }
    void setDeviceOrientationEventsEnabled(bool enabled) { _deviceOrientationEventsEnabled = enabled; }
    void setInterfaceOrientation(TKInterfaceOrientation orientation) { _interfaceOrientation = orientation; }
    void setSupportedInterfaceOrientations(TKInterfaceOrientationMask mask) {
        _supportedInterfaceOrientations = mask;
    }
    void setIdleTimerDisabled(bool disabled) { _idleTimerDisabled = disabled; }
    void setProximityDetectionModes(std::uint64_t modes) { _proximityDetectionModes = modes; }
    void setControlCenterRevealMode(std::int64_t mode) { _controlCenterRevealMode = mode; }
    void setNotificationCenterRevealMode(std::int64_t mode) { _notificationCenterRevealMode = mode; }
    void setBackgroundStyle(std::int64_t style) { _backgroundStyle = style; }
    void setPrimaryWindowOverlayInsets(const EdgeInsets& insets) { _primaryWindowOverlayInsets = insets; }
    void setPreferredLevel(double level) { _preferredLevel = level; }
    void setPreferredSceneHostIdentifier(std::string identifier) {
        _preferredSceneHostIdentifier = std::move(identifier);
    }
    void setPreferredInterfaceOrientation(TKInterfaceOrientation orientation) {
        _preferredInterfaceOrientation = orientation;
    }
    // A null value unsets the key.
    void setOtherSettingForKey(const std::string& key, Value value);

private:
    std::int64_t _statusBarStyle = 0;
    bool _statusBarHidden = false;
    std::uint32_t _statusBarContextID = 0;
    std::int64_t _defaultStatusBarStyle = 0;
    bool _defaultStatusBarHidden = false;
    std::string _defaultPNGName;
    TimeInterval _defaultPNGExpirationTime = 0;
    std::int64_t _compatibilityMode = 0;
    bool _deviceOrientationEventsEnabled = false;
    TKInterfaceOrientation _interfaceOrientation = TKInterfaceOrientation::Unknown;
    TKInterfaceOrientationMask _supportedInterfaceOrientations = 0;
    bool _idleTimerDisabled = false;
    std::uint64_t _proximityDetectionModes = 0;
    std::int64_t _controlCenterRevealMode = 0;
    std::int64_t _notificationCenterRevealMode = 0;
    std::int64_t _backgroundStyle = 0;
    EdgeInsets _primaryWindowOverlayInsets;
    double _preferredLevel = 0;
    std::string _preferredSceneHostIdentifier;
    TKInterfaceOrientation _preferredInterfaceOrientation = TKInterfaceOrientation::Unknown;
    Value::Dictionary _otherSettings;
};
