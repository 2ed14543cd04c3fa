#include "applications/KSApplicationRestrictionController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationRestrictionDataSource.h"

#include "dispatch/DispatchQueue.h"

#include <utility>

KSApplicationRestrictionController::KSApplicationRestrictionController(
    std::weak_ptr<KSApplicationRestrictionDataSource> dataSource)
    : _dataSource(std::move(dataSource)), _hiddenTags{std::string(KSApplicationHiddenTag)} {}

void KSApplicationRestrictionController::noteApplicationIdentifiersDidChangeWithAddedModifiedRemoved(
    const std::set<std::string>& /*added*/, const std::set<std::string>& /*modified*/,
    const std::set<std::string>& /*removed*/) {
    _updateRestrictionState();
}

void KSApplicationRestrictionController::noteVisibilityOverridesDidChange() {
    _updateRestrictionState();
}

void KSApplicationRestrictionController::_updateRestrictionState() {
    KS_ASSERT_MAIN_THREAD();
    std::set<std::string> hiddenTags{std::string(KSApplicationHiddenTag)};
    if (const auto dataSource = _dataSource.lock()) {
        hiddenTags.merge(dataSource->bundleIdentifiersWithVisibilityOverrideHidden());
    }
    _hiddenTags = std::move(hiddenTags);
}
