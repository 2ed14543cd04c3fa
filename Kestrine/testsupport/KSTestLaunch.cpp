/*
 * Starts applications through the workspace's launch function and looks at the transition under
 * way. Both public launches share one helper and differ in the background flag and the result
 * handler. The two queries build on each other: the running launch is read from the running
 * request, and a null at any step ends as an empty answer.
 */
#include "testsupport/KSTestLaunch.h"

#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceTransaction.h"

namespace {

bool launch(const std::shared_ptr<KSApplication>& application, bool background, KSLaunchIntent::Actions actions,
            KSLauncher::Result result) {
    // A null application short-circuits to false: nothing is launched, and `result` is not handed
    // on.
    return application && KSWorkspaceLaunch({.bundleIdentifier = application->bundleIdentifier(),
                                             .source = KSLaunchSource::ServicesPort,
                                             .background = background,
                                             .actions = std::move(actions)},
                                            std::move(result));
}

} // namespace

bool KSTestLaunch(const std::shared_ptr<KSApplication>& application, KSLaunchIntent::Actions actions,
                  KSLauncher::Result result) {
    return launch(application, false, std::move(actions), std::move(result));
}

bool KSTestLaunchInBackground(const std::shared_ptr<KSApplication>& application, KSLaunchIntent::Actions actions) {
    return launch(application, true, std::move(actions), nullptr);
}

std::shared_ptr<KSMainWorkspaceTransitionRequest> KSTestRunningRequest() {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    const auto transaction = workspace ? workspace->currentTransaction() : nullptr;
    // The cast also gives null when the transaction's request is of another class.
    return transaction ? std::dynamic_pointer_cast<KSMainWorkspaceTransitionRequest>(transaction->transitionRequest())
                       : nullptr;
}

std::optional<KSLaunchIntent> KSTestRunningLaunch() {
    const auto request = KSTestRunningRequest();
    const auto intent = request ? request->launchIntent() : nullptr;
    // Copies the intent, so the answer stays usable after the request has gone.
    return intent ? std::optional<KSLaunchIntent>(*intent) : std::nullopt;
}
