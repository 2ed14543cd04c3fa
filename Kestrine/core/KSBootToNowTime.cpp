#include "core/KSBootToNowTime.h"

#include "base/KSLibraryDirectory.h"

#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "kestrineservices/KSLoggingSubsystem.h"

namespace {

constexpr std::string_view kBootToNowTimeFileName = "bootToNowTime.plist";

} // namespace

std::string KSBootToNowTimePath() {
    return FileManager::join(KSLibraryDirectoryPath(), std::string(kBootToNowTimeFileName));
}

void KSRecordBootToNowTime() {
    const double secondsSinceBoot = Clock::current().mediaTime();
    const double now = Clock::current().now().timeIntervalSince1970();
    KSLogCommon().error("bootToNowTime: %f seconds", secondsSinceBoot);
    KSLogCommon().error("timeWhenFinishedBooting: %f", now);
    const Value record{{"bootToNowTimeInSeconds", secondsSinceBoot}, {"timeWhenFinishedBooting", now}};
    if (const auto error =
            PropertyList::writeFile(record, KSBootToNowTimePath(), PropertyList::Format::XML)) {
        KSLogCommon().error("Could not write %{public}@: %{public}@", KSBootToNowTimePath(), error->message);
    }
}
