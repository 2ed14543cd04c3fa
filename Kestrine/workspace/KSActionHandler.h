#pragma once

#include "welkin/WKSystemServiceDelegate.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class KSSRelaunchAction;
class RWSInsecureDrawingAction;
class WKSAction;
class WKSProcessHandle;

// Carries out the actions other processes send the shell through the system
// service, each only for a sender that holds its entitlement: a restart of
// the shell on request, and the end of processes that drew into the screen
// while it showed secure content. Made once; main thread.
class KSActionHandler final : public Object {
public:
    static constexpr std::string_view kInsecureDrawingEntitlement = "com.orvane.rearwardd";
    static constexpr std::string_view kRelaunchEntitlement = "com.orvane.welkin.shutdown";
    // Helper processes of the web engine live here; one the host does not
    // know is spared while the applications in front may draw.
    static constexpr std::string_view kWebContentHelperPathPrefix = "/System/Library/Frameworks/Roamer.framework/Helpers/";

    // Tells the system service how to read the two kinds of action.
    static std::shared_ptr<KSActionHandler> create();

    // Visits the actions in order. One whose sender lacks its entitlement is
    // refused with a log line and the answer 3, and the rest are left; the
    // answer is 0 when every action was visited. Actions of other kinds are
    // skipped. The result, which may be empty, is called once.
    void handleActionsOriginWithResult(const std::vector<std::shared_ptr<WKSAction>>& actions,
                                       const std::shared_ptr<WKSProcessHandle>& origin,
                                       const WKSystemServiceDelegate::HandleActionsResult& result);

private:
    void _executeRestartActionFromProcess(const KSSRelaunchAction& action, const WKSProcessHandle& sender);
    // Only while the lock-screen settings allow it and the device has any
    // lock state. On an internal install, a notice naming the first process
    // ended comes a second later.
    void _reportAndKillInsecureProcesses(const RWSInsecureDrawingAction& action);
};
