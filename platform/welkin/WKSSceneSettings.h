#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

class WKSDisplay;
class WKSMutableSceneSettings;

// The highest level a scene can be shown at; the shell clamps the levels its
// clients ask for to 0...WKSSceneLevelMaximum.
inline constexpr double WKSSceneLevelMaximum = 10000.0;

// What the host decides about a scene: where it is on its display, in which
// orientation and at which level, whether it is in the background, covered
// (occluded) by other content, under the lock screen. The application reads
// them; only the host changes them, through a mutable copy.
//
// Records compare by value; a mutable record equals the immutable one with the
// same values. Hold immutable records as std::shared_ptr<const WKSSceneSettings>.
class WKSSceneSettings : public Object, public SWDescriptionProviding {
public:
    // Portrait, at level 0, in the foreground, on no display yet, with a zero frame.
    WKSSceneSettings() = default;

    // In the display's fixed portrait space.
    const Rect& frame() const { return _frame; }
    TKInterfaceOrientation interfaceOrientation() const { return _interfaceOrientation; }
    // Higher levels are shown above lower ones.
    double level() const { return _level; }
    bool isBackgrounded() const { return _backgrounded; }
    bool isOccluded() const { return _occluded; }
    // Why the scene is to be treated as visible even while occluded; each
    // holder adds its own reason and takes it out again.
    const std::set<std::string>& ignoreOcclusionReasons() const { return _ignoreOcclusionReasons; }
    // Some holder asks for the scene to be treated as visible while occluded.
    bool isIgnoringOcclusions() const { return !_ignoreOcclusionReasons.empty(); }
    // The display the scene is shown on; nullptr until the host places it.
    const std::shared_ptr<WKSDisplay>& displayIdentity() const { return _displayIdentity; }
    // The scene is shown beneath the lock screen.
    bool underLock() const { return _underLock; }
    // The application follows the device's orientation events itself.
    bool deviceOrientationEventsEnabled() const { return _deviceOrientationEventsEnabled; }
    // The application may present its own modal alerts.
    bool canShowAlerts() const { return _canShowAlerts; }
    // Status-bar style override bits the scene's status bar is not to show.
    std::uint64_t statusBarStyleOverridesToSuppress() const { return _statusBarStyleOverridesToSuppress; }
    // The scene's status bar draws no foreground, whatever the application asks.
    bool forcedStatusBarForegroundTransparent() const { return _forcedStatusBarForegroundTransparent; }

    // An immutable copy (also of a mutable record) and a mutable one.
    std::shared_ptr<const WKSSceneSettings> copy() const;
    std::shared_ptr<WKSMutableSceneSettings> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

protected:
    // Made public by the mutable record.
    void setFrame(const Rect& frame) { _frame = frame; }
    void setInterfaceOrientation(TKInterfaceOrientation orientation) { _interfaceOrientation = orientation; }
    void setLevel(double level) { _level = level; }
    void setBackgrounded(bool backgrounded) { _backgrounded = backgrounded; }
    void setOccluded(bool occluded) { _occluded = occluded; }
    void setIgnoreOcclusionReasons(std::set<std::string> reasons) {
        _ignoreOcclusionReasons = std::move(reasons);
    }
    void addIgnoreOcclusionReason(const std::string& reason) { _ignoreOcclusionReasons.insert(reason); }
    void removeIgnoreOcclusionReason(const std::string& reason) { _ignoreOcclusionReasons.erase(reason); }
    void setDisplayIdentity(std::shared_ptr<WKSDisplay> display) { _displayIdentity = std::move(display); }
    void setUnderLock(bool underLock) { _underLock = underLock; }
    void setDeviceOrientationEventsEnabled(bool enabled) { _deviceOrientationEventsEnabled = enabled; }
    void setCanShowAlerts(bool canShowAlerts) { _canShowAlerts = canShowAlerts; }
    void setStatusBarStyleOverridesToSuppress(std::uint64_t overrides) {
        _statusBarStyleOverridesToSuppress = overrides;
    }
    void setForcedStatusBarForegroundTransparent(bool transparent) {
        _forcedStatusBarForegroundTransparent = transparent;
    }

private:
    Rect _frame;
    TKInterfaceOrientation _interfaceOrientation = TKInterfaceOrientation::Portrait;
    double _level = 0;
    bool _backgrounded = false;
    bool _occluded = false;
    std::set<std::string> _ignoreOcclusionReasons;
    std::shared_ptr<WKSDisplay> _displayIdentity;
    bool _underLock = false;
    bool _deviceOrientationEventsEnabled = false;
    bool _canShowAlerts = false;
    std::uint64_t _statusBarStyleOverridesToSuppress = 0;
    bool _forcedStatusBarForegroundTransparent = false;
};
