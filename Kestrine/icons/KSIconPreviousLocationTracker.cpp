#include "icons/KSIconPreviousLocationTracker.h"

#include "foundation/InternalInconsistencyException.h"
#include "icons/KSFolder.h"
#include "icons/KSIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSRootFolder.h"

KSIconPreviousLocationInfo::KSIconPreviousLocationInfo(const std::shared_ptr<KSFolder>& folder, std::string folderName)
    : _folder(folder), _folderName(std::move(folderName)) {}

void KSIconPreviousLocationTracker::captureLocationInfoForIconInModel(const std::shared_ptr<KSIcon>& icon,
                                                                    const KSIconModel& model) {
    KS_PARAMETER_ASSERT(icon != nullptr);
    const std::shared_ptr<KSRootFolder> root = model.rootFolder();
    const std::optional<KSIndexPath> path = root ? root->indexPathForIcon(*icon) : std::nullopt;
    if (!path) {
        return;
    }
    KSIndexPath relativePath;
    const std::shared_ptr<KSFolder> folder = root->folderContainingIndexPathRelativeIndexPath(*path, relativePath);
    if (!folder || folder == root) {
        return;
    }
    _dropRecordsOfGoneIcons();
    _previousIconLocations[icon.get()] =
        Entry{icon, std::make_shared<KSIconPreviousLocationInfo>(folder, folder->displayName().value_or(""))};
}

std::shared_ptr<KSIconPreviousLocationInfo> KSIconPreviousLocationTracker::previousLocationInfoForIcon(const KSIcon& icon) {
    _dropRecordsOfGoneIcons();
    const auto found = _previousIconLocations.find(&icon);
    return found == _previousIconLocations.end() ? nullptr : found->second.info;
}

void KSIconPreviousLocationTracker::_dropRecordsOfGoneIcons() {
    std::erase_if(_previousIconLocations, [](const auto& entry) { return entry.second.icon.expired(); });
}
