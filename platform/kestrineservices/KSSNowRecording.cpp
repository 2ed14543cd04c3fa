#include "kestrineservices/KSSNowRecording.h"

#include "foundation/SystemNotificationCenter.h"

namespace {

constexpr const char* kNowRecordingPidName = "com.orvane.kestrine.nowrecordingpid";

} // namespace

std::int32_t KSSGetNowRecordingPid() {
    return static_cast<std::int32_t>(SystemNotificationCenter::sharedInstance()->getState(kNowRecordingPidName));
}

void KSSSetNowRecordingPid(std::int32_t pid) {
    const auto center = SystemNotificationCenter::sharedInstance();
    center->setState(kNowRecordingPidName, static_cast<std::uint64_t>(pid < 0 ? 0 : pid));
    center->post(kNowRecordingPidName);
}
