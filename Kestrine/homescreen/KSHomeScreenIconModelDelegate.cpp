/*
 * Answers the icon model's questions about grid sizes, applications, placeholders and where a
 * returning icon goes, and reacts when icon state is saved or deleted. Sizes come from the list
 * view classes, the rest from the shell's services and the icon controller. Placeholders, saving
 * and the reactions to saves and deletions apply only to the model in use, recognised by its
 * address; another model gets an empty or negative answer and causes no effects.
 */
#include "homescreen/KSHomeScreenIconModelDelegate.h"

#include "base/KSShellServices.h"
#include "homescreen/KSApplicationPlaceholderController.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSFolderIconListView.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "applications/KSApplicationController.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconPreviousLocationTracker.h"
#include "icons/KSRootFolder.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "workspace/KSSetupStateProvider.h"

#include "foundation/SystemNotificationCenter.h"

#include <algorithm>

namespace {

std::size_t gridCount(std::size_t rows, std::size_t columns) { return rows * columns; }

} // namespace

KSHomeScreenIconModelDelegate::KSHomeScreenIconModelDelegate(KSIconController& icons,
                                                             const KSSetupStateProvider& setup)
    : _icons(icons), _setup(setup) {}

// The default can raise the limit but not lower it below 15: a default of 8 gives 15, one of 20
// gives 20. A default changed after the first call has no effect while the process runs.
std::size_t KSHomeScreenIconModelDelegate::maxListCountForFolders() const {
    // Read once: every folder is made with it.
    static const std::size_t count = std::max<std::size_t>(
        15, KSShellServices::current().base().localDefaults()->iconDefaults()->maxIconListCount());
    return count;
}

// Capacity is measured in portrait whatever the current orientation, so turning the device does
// not change how many icons a list holds. A grid of 6 rows and 4 columns would hold 24.
std::size_t KSHomeScreenIconModelDelegate::maxIconCountForListInFolderClass(KSIconModelFolderClass folderClass) const {
    const TKInterfaceOrientation portrait = TKInterfaceOrientation::Portrait;
    return folderClass == KSIconModelFolderClass::RootFolder
               ? gridCount(KSIconListView::iconRowsForInterfaceOrientation(portrait),
                           KSIconListView::iconColumnsForInterfaceOrientation(portrait))
               : gridCount(KSFolderIconListView::iconRowsForInterfaceOrientation(portrait),
                           KSFolderIconListView::iconColumnsForInterfaceOrientation(portrait));
}

std::size_t KSHomeScreenIconModelDelegate::maxIconCountForDock() const {
    const TKInterfaceOrientation portrait = TKInterfaceOrientation::Portrait;
    return gridCount(KSDockIconListView::iconRowsForInterfaceOrientation(portrait),
                     KSDockIconListView::iconColumnsForInterfaceOrientation(portrait));
}

// The orientation arrives as a plain integer and is cast without conversion, so it must be a value
// of TKInterfaceOrientation.
std::size_t KSHomeScreenIconModelDelegate::maxRowCountForListInRootFolderWithInterfaceOrientation(int orientation) const {
    return KSIconListView::iconRowsForInterfaceOrientation(static_cast<TKInterfaceOrientation>(orientation));
}

std::size_t KSHomeScreenIconModelDelegate::maxColCountForListInRootFolderWithInterfaceOrientation(int orientation) const {
    return KSIconListView::iconColumnsForInterfaceOrientation(static_cast<TKInterfaceOrientation>(orientation));
}

std::shared_ptr<KSApplication>
KSHomeScreenIconModelDelegate::iconModelApplicationWithBundleIdentifier(KSIconModel&, const std::string& bundleIdentifier) const {
    return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        bundleIdentifier);
}

std::map<std::string, std::shared_ptr<KSApplicationPlaceholder>>
KSHomeScreenIconModelDelegate::placeholdersByDisplayIDForIconModel(KSIconModel& iconModel) const {
    // Placeholders belong to the model in use; any other model is told there are none.
    if (&iconModel != _icons.modelInUse().get()) return {};
    return KSShellServices::current().homeScreen().applicationPlaceholderController()->placeholdersByDisplayID();
}

// Finds a place for an icon whose earlier folder is remembered. It tries that folder first, then a
// folder of the same name, and finally makes a new one, so this query can add a folder to the
// root. It works on the root folder of the model in use, not on the arguments. An empty result
// means that no custom position is offered.
std::optional<KSIndexPath> KSHomeScreenIconModelDelegate::iconModelCustomInsertionIndexPathForIconInRootFolder(KSIconModel&,
                                                                                                const KSIcon& icon,
                                                                                                const KSRootFolder&) {
    const auto& tracker = _icons._previousLocationTracker;
    const auto info = tracker ? tracker->previousLocationInfoForIcon(icon) : nullptr;
    const auto& model = _icons.modelInUse();
    const auto root = model ? model->rootFolder() : nullptr;
    if (!info || !root) return std::nullopt;
    // The first free slot of a folder, as a path through its icon in the root folder.
    const auto firstFreeSlotOf = [&root](const KSFolder& folder) -> std::optional<KSIndexPath> {
        // The folder's own path comes first, then the slot within it: a folder at {1, 4} with a
        // free slot at {0, 7} gives {1, 4, 0, 7}. The result is empty if the folder has no free
        // slot, has no icon or is not in the root folder.
        const auto slot = folder.indexPathForFirstFreeSlotAvoidingFirstList(false);
        const auto folderIcon = folder.icon();
        auto path = slot && folderIcon ? root->indexPathForIcon(*folderIcon) : std::nullopt;
        if (path) path->insert(path->end(), slot->begin(), slot->end());
        return path;
    };
    // A folder taken off the home screen counts as gone, even while a view still holds it.
    if (const auto folder = info->folder(); folder && folder->icon() && root->indexPathForIcon(*folder->icon())) {
        // A remembered folder that is still in place settles the matter even when it is full: the
        // empty result is returned, and no folder of the same name is looked for.
        return firstFreeSlotOf(*folder);
    }
    // Without a name there is nothing to match and nothing to call a new folder.
    if (info->folderName().empty()) return std::nullopt;
    // The folder has gone: one of the same name takes the icon, else a new one of that name.
    for (const auto& candidate : root->orderedIcons()) {
        const auto folder = candidate->isFolderIcon() ? candidate->folder() : nullptr;
        // The first folder in icon order with this name wins; later ones of the same name are not
        // tried, even if this one is full.
        if (folder && folder->displayName() == info->folderName()) return firstFreeSlotOf(*folder);
    }
    // Made with the same limits this delegate reports to the model, so the new folder holds as
    // much as others made with them.
    const auto folder = KSFolder::withMaxListCountMaxIconCountInLists(
        maxListCountForFolders(), maxIconCountForListInFolderClass(KSIconModelFolderClass::Folder));
    folder->setDisplayName(info->folderName());
    // The folder must be in the root before its slot is looked up, because the path runs through
    // the position of its icon there.
    root->addIcon(KSFolderIcon::withFolder(folder));
    return firstFreeSlotOf(*folder);
}

bool KSHomeScreenIconModelDelegate::canSaveIconState(KSIconModel& iconModel) {
    // A model that is not in use may not save, whatever the setup state; for the one in use, the
    // setup state decides.
    if (&iconModel != _icons.modelInUse().get()) return false;
    return _setup.iconStateSavesAllowed();
}

void KSHomeScreenIconModelDelegate::didSaveIconState(KSIconModel& iconModel) {
    if (&iconModel == _icons.modelInUse().get() && _icons._sendTunevaleNotification) {
        // Goes out through the system notification centre, so listeners outside this process can
        // learn of the saved change too.
        SystemNotificationCenter::sharedInstance()->post(KSIconController::kIconStateChangedNotification);
    }
}

void KSHomeScreenIconModelDelegate::didDeleteIconState(KSIconModel& iconModel) {
    // Deleting the state of the model in use is handled like a change made from outside the icon
    // controller.
    if (&iconModel == _icons.modelInUse().get()) _icons.noteIconStateChangedExternally();
}
