#include "statusbar/KSVODController.h"

#include "base/KSTracePointSink.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

namespace {

constexpr std::uint32_t kTracePointWillBeMade = 730083496;
constexpr std::uint32_t kTracePointMade = 730083500;

} // namespace

std::shared_ptr<KSVODController> KSVODController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSVODController>::get([] {
        KSTracePoint(kTracePointWillBeMade);
        auto controller = std::make_shared<KSVODController>();
        KSTracePoint(kTracePointMade);
        return controller;
    });
}

std::shared_ptr<KSVODController> KSVODController::sharedInstanceIfExists() {
    return SharedInstance<KSVODController>::ifExists();
}
