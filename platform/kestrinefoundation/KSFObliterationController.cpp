#include "kestrinefoundation/KSFObliterationController.h"

#include "foundation/FileManager.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

namespace {

Logger& obliterationLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.kestrinefoundation", "Obliteration");
    return logger;
}

} // namespace

std::shared_ptr<KSFObliterationController> KSFObliterationController::sharedInstance() {
    return SharedInstance<KSFObliterationController>::get([] { return std::make_shared<KSFObliterationController>(); });
}

void KSFObliterationController::obliterateDataPartitionShowingProgressSkipDataObliterationEraseDataPlanReason(
    bool showingProgress, bool skipDataObliteration, bool eraseDataPlan, const std::string& reason) {
    _lastRequest = Request{false, showingProgress, skipDataObliteration, eraseDataPlan, reason};
    obliterationLog().log("Obliterating the data partition (reason: %{public}@; data plan: %d; skipping data: %d)",
                          reason, eraseDataPlan, skipDataObliteration);
    if (!skipDataObliteration) {
        _eraseUserData();
    }
}

void KSFObliterationController::wipeAndBrickShowingProgressReason(bool showingProgress, const std::string& reason) {
    _lastRequest = Request{true, showingProgress, false, false, reason};
    obliterationLog().log("Wiping and bricking the device (reason: %{public}@)", reason);
    _eraseUserData();
    if (const auto error =
            FileManager::writeAtomically(FileManager::join(FileManager::homeDirectory(), kBrickedMarkName), reason)) {
        obliterationLog().error("Could not mark the device unusable: %{public}@", *error);
    }
}

void KSFObliterationController::_eraseUserData() {
    for (const char* folder : {"Library", "Media"}) {
        if (const auto error = FileManager::removeItem(FileManager::join(FileManager::homeDirectory(), folder))) {
            obliterationLog().error("Could not erase %{public}@: %{public}@", folder, *error);
        }
    }
}
