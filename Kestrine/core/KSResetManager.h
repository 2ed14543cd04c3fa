#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class SWAuditToken;

// Carries out the device resets a user or another process asks for.
//
// Modes: 1 reset the network settings, 2 reset all settings (the network's
// included), 3 erase all content, 4 erase all content and leave the device
// unusable. Options, for the erasures: bit 1 also erases the cellular data
// plan (mode 3 only), bit 2 shows no progress. A reset is set up (mode,
// options, reason), then begun.
//
// Values that name no mode or option are refused with a log line and change
// nothing, so a bad request cannot begin an erasure it did not name. A
// request from another process goes through authenticateClient first.
//
// Made on first use; main thread only.
class KSResetManager final : public Object {
public:
    static constexpr std::int64_t kModeResetNetworkSettings = 1;
    static constexpr std::int64_t kModeResetAllSettings = 2;
    static constexpr std::int64_t kModeEraseAllContent = 3;
    static constexpr std::int64_t kModeEraseAllContentAndBrick = 4;
    static constexpr std::int64_t kOptionEraseDataPlan = 1;
    static constexpr std::int64_t kOptionHideProgress = 2;
    // Held by processes that may ask for a reset.
    static constexpr std::string_view kWipeDeviceEntitlement = "com.orvane.kestrine.wipedevice";

    static std::shared_ptr<KSResetManager> sharedInstance();
    static std::shared_ptr<KSResetManager> sharedInstanceIfExists();

    KSResetManager() = default;

    // Whether the process behind `auditToken` may ask for a reset: it holds
    // the wipe entitlement, or it is a system client (the shell or a daemon).
    // A refusal is logged with the reason.
    static bool authenticateClient(const std::shared_ptr<const SWAuditToken>& auditToken);

    std::int64_t mode() const { return _mode; }
    std::int64_t options() const { return _options; }
    const std::string& reason() const { return _reason; }
    // Whether beginReset has run.
    bool hasBegunReset() const { return _begunReset; }

    // 1 to 4; answers whether it was taken.
    bool setModeNew(std::int64_t mode);
    // Bits 1 and 2 only; answers whether they were taken.
    bool setOptions(std::int64_t options);
    // The older numbering, 1 to 8, which sets the mode and the options together:
    // 1 all settings; 2 network settings; 3 and 6 erase; 4 and 7 erase with the
    // data plan; 5 erase with the data plan and without progress; 8 erase and
    // leave unusable, without progress (and options 3, the data-plan bit
    // meaning nothing there). Answers whether it was taken.
    bool setModeLegacy(std::int64_t legacyMode);
    void setReason(std::string reason) { _reason = std::move(reason); }
    // setModeLegacy, for the reset about to begin.
    bool prepareToResetInMode(std::int64_t legacyMode);
    // Starts the reset that was set up; refused with a log line when no mode is set.
    void beginReset();

private:
    std::int64_t _mode = 0;
    std::int64_t _options = 0;
    std::string _reason;
    bool _begunReset = false;
};
