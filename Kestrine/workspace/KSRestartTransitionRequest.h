#pragma once

#include "rearward/RWSDisplayRenderOverlayDescriptor.h"

#include "foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>

// How the shell restarts itself.
enum class KSRestartType : std::int32_t {
    // The scene host relaunches the shell's process.
    Default = 0,
    // The event server restarts, and the shell with it.
    RenderServer = 1,
    // The shell prepares to exit and be relaunched for a user switch.
    UserSwitch = 2,
    // Every application ends, for the erase the reset flow carries out.
    Obliteration = 3,
};

// "Default", "RenderServer", "UserSwitch", "Obliteration"; nothing for any other value.
std::optional<std::string> KSRestartTypeDescription(KSRestartType type);

// A request to restart the shell (KSRestartManager::restartWithTransitionRequest).
// Built, then handed over as a shared_ptr<const>.
class KSRestartTransitionRequest final : public Object {
public:
    // Both must be non-empty (a programming error otherwise).
    KSRestartTransitionRequest(std::string requester, std::string reason);

    const std::string& requester() const { return _requester; }
    const std::string& reason() const { return _reason; }
    KSRestartType restartType() const { return _restartType; }
    void setRestartType(KSRestartType restartType) { _restartType = restartType; }
    // Seconds to wait before restarting.
    double delay() const { return _delay; }
    void setDelay(double delay) { _delay = delay; }
    // Freeze the current screen as an overlay across the restart. Turning it
    // on drops the custom overlay descriptor.
    bool wantsPersistentSnapshot() const { return _wantsPersistentSnapshot; }
    void setWantsPersistentSnapshot(bool wantsPersistentSnapshot);
    // A ready-made overlay to show across the restart; setting a different
    // one (none included) turns the persistent snapshot off.
    const std::optional<RWSDisplayRenderOverlayDescriptor>& customOverlayDescriptor() const {
        return _customOverlayDescriptor;
    }
    void setCustomOverlayDescriptor(std::optional<RWSDisplayRenderOverlayDescriptor> descriptor);
    // Opened once the shell is back.
    const std::optional<std::string>& applicationLaunchURL() const { return _applicationLaunchURL; }
    void setApplicationLaunchURL(std::optional<std::string> url) { _applicationLaunchURL = std::move(url); }

    // "<KSRestartTransitionRequest: 0x...; requester = ...; reason = ...; restartType = Default; ...>"
    std::string description() const override;

private:
    std::string _requester;
    std::string _reason;
    KSRestartType _restartType = KSRestartType::Default;
    double _delay = 0;
    bool _wantsPersistentSnapshot = false;
    std::optional<RWSDisplayRenderOverlayDescriptor> _customOverlayDescriptor;
    std::optional<std::string> _applicationLaunchURL;
};
