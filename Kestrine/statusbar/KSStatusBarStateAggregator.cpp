#include "statusbar/KSStatusBarStateAggregator.h"

#include "core/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"

std::shared_ptr<KSStatusBarStateAggregator> KSStatusBarStateAggregator::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSStatusBarStateAggregator>::get(
        [] { return std::make_shared<KSStatusBarStateAggregator>(); });
}

std::shared_ptr<KSStatusBarStateAggregator> KSStatusBarStateAggregator::sharedInstanceIfExists() {
    return SharedInstance<KSStatusBarStateAggregator>::ifExists();
}

void KSStatusBarStateAggregator::beginCoalescentBlock() {
    KS_ASSERT_MAIN_THREAD();
    ++_coalescentBlockDepth;
}

void KSStatusBarStateAggregator::endCoalescentBlock() {
    KS_ASSERT_MAIN_THREAD();
    if (_coalescentBlockDepth == 0) {
        KSLogCommon().error("Ending a status bar coalescing block that was never begun.");
        return;
    }
    --_coalescentBlockDepth;
}
