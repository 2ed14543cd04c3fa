#include "core/KSCommonInitialize.h"

#include "base/KSProximity.h"
#include "base/KSScreenScale.h"
#include "core/Kestrine.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/SignalSource.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineuiservices/KSUICommon.h"
#include "welkin/WKSystemApp.h"

#include <csignal>
#include <memory>
#include <vector>

namespace {

// A registry singleton, so that each test starts from a process that has not
// been initialized.
struct KSCommonInitializeState {
    bool initialized = false;
    // Dropping a source ends its watch.
    std::vector<std::shared_ptr<SignalSource>> signalSources;
};

std::shared_ptr<KSCommonInitializeState> initializeState() {
    return SharedInstance<KSCommonInitializeState>::get(
        [] { return std::make_shared<KSCommonInitializeState>(); });
}

// The default action of both signals is to end the process; they are ignored
// instead, and the sources hand each delivery to the application object.
void watchSignals(KSCommonInitializeState& state) {
    for (int signalNumber : {SIGUSR1, SIGUSR2}) {
        std::signal(signalNumber, SIG_IGN);
        state.signalSources.push_back(SignalSource::withSignal(signalNumber, [](int delivered) {
            if (auto application = KSApp()) {
                application->handleSignal(delivered);
            }
        }));
    }
}

} // namespace

void KSCommonInitialize() {
    KS_ASSERT_MAIN_THREAD();
    KSUICommonInitialize();
    auto state = initializeState();
    if (state->initialized) {
        return;
    }
    state->initialized = true;
    KSSetApp(std::dynamic_pointer_cast<Kestrine>(WKSystemApp::sharedApplication()));
    KSCacheMainScreenScale();
    KSProximityStartObserving();
    watchSignals(*state);
}
