#include "homescreen/KSIconController.h"

#include "core/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "icons/KSFolder.h"
#include "icons/KSIcon.h"

#include <utility>

std::shared_ptr<KSIconController> KSIconController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSIconController>::get([] { return std::make_shared<KSIconController>(); });
}

std::shared_ptr<KSIconController> KSIconController::sharedInstanceIfExists() {
    return SharedInstance<KSIconController>::ifExists();
}

void KSIconController::noteIconStateChangedExternally() {
    KS_ASSERT_MAIN_THREAD();
    // The home screen does not show the stored icon state yet: there is
    // nothing to read again.
    KSLogIcon().info("Icon state changed externally");
}

void KSIconController::pushExpandedIconWithTransitionRequestAnimatedCompletion(
    const std::shared_ptr<KSIcon>& icon, const std::shared_ptr<KSWorkspaceTransitionRequest>&, bool,
    const std::function<void()>& completion) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(icon != nullptr);
    _expandedIcon = icon;
    if (const auto folder = icon->folder()) {
        folder->setOpen(true);
    }
    if (completion) {
        completion();
    }
}

void KSIconController::popExpandedIconWithTransitionRequestAnimatedCompletion(
    const std::shared_ptr<KSWorkspaceTransitionRequest>&, bool, const std::function<void()>& completion) {
    KS_ASSERT_MAIN_THREAD();
    if (const auto icon = std::exchange(_expandedIcon, nullptr)) {
        if (const auto folder = icon->folder()) {
            folder->setOpen(false);
        }
    }
    if (completion) {
        completion();
    }
}
