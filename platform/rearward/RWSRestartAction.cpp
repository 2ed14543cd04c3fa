/*
 * Carries out a restart request from the shell: it is recorded, its option bit is checked, and the
 * exit of the process is queued on the main queue.
 */
#include "rearward/RWSRestartAction.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSRecordRequest.h"

#include "welkin/WKSystemServiceExit.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"

std::shared_ptr<RWSRestartAction> RWSRestartAction::actionWithOptions(std::uint64_t options) {
    return std::make_shared<RWSRestartAction>(options);
}

void RWSRestartAction::_handleOnServer() const {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("restartAction", Value{{"options", _options}});
    // Only this bit is tested, so options 3 restarts just as 1 does, while 0 and 2 are logged and
    // ignored. The request is in the history in either case.
    if ((_options & kRestartRenderServer) == 0) {
        RWLogDisplay().error("Ignoring %@: it asks for no restart", description());
        return;
    }
    RWLogDisplay().info("Restarting the event server and the shell for %@", description());
    // The sender goes on with its turn; the process ends after it.
    DispatchQueue::main()->async([] { WKSystemServiceExit(WKSystemServiceExitCode::Relaunch); });
}

SWDescriptionBuilder RWSRestartAction::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = WKSAction::succinctDescriptionBuilder();
    builder.appendUnsignedIntegerWithName(_options, "options");
    return builder;
}
