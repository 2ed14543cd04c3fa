/*
 * Main-thread entry points over the shared RWSBrightness. The three that change something record
 * the request first and then pass it on; reading the level leaves no record.
 */
#include "rearward/RWSDisplayBrightness.h"

#include "rearward/RWSBrightness.h"
#include "rearward/RWSDisplayBrightnessTransaction.h"
#include "rearward/RWSRecordRequest.h"

#include "dispatch/DispatchQueue.h"

float RWSDisplayBrightnessGetCurrent() {
    KS_ASSERT_MAIN_THREAD();
    return RWSBrightness::sharedInstance()->brightness();
}

void RWSDisplayBrightnessSet(float level, int options) {
    KS_ASSERT_MAIN_THREAD();
    // Recorded as asked for, before validation: a level of 1.5 stands in the history as 1.5 while
    // the brightness becomes 1.0.
    RWSRecordRequest("brightnessSet", Value{{"level", level}, {"options", options}});
    RWSBrightness::sharedInstance()->setBrightness(level);
}

std::shared_ptr<RWSDisplayBrightnessTransaction> RWSDisplayBrightnessTransactionCreate() {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("brightnessTransactionBegin");
    return RWSBrightness::sharedInstance()->beginTransaction();
}

void RWSDisplayBrightnessRestoreSystemBrightness() {
    KS_ASSERT_MAIN_THREAD();
    RWSRecordRequest("brightnessRestoreSystem");
    RWSBrightness::sharedInstance()->restoreSystemBrightness();
}
