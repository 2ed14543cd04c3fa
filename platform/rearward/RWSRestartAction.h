#pragma once

#include "welkin/WKSAction.h"

#include <cstdint>
#include <memory>

// What the shell sends the event server (WKSystemApp::sendActionsToRearward)
// to have both of them restarted: with the option kRestartRenderServer, the
// server ends the shell's process for a relaunch
// (WKSystemServiceExitCode::Relaunch, after the current turn of the main run
// loop), and the program's supervisor starts the shell again over the same
// home. It expects no response.
class RWSRestartAction final : public WKSAction {
public:
    static constexpr std::uint64_t kRestartRenderServer = 1;

    static std::shared_ptr<RWSRestartAction> actionWithOptions(std::uint64_t options);
    explicit RWSRestartAction(std::uint64_t options) : _options(options) {}

    std::uint64_t options() const { return _options; }

    // The server receives the action ("restartAction"): an action without the
    // restart option is logged and ignored. Main thread.
    void _handleOnServer() const;

    // "<RWSRestartAction: 0x...; identifier = 4; valid = YES; options = 1>"
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    std::uint64_t _options;
};
