/*
 * Holds a folder's icons as an ordered index of lists and turns index paths into changes on them.
 * A path alternates list index and icon index, one pair for each level of nested folders. The
 * folder observes its lists: their reports set or clear the parent links of nested folders and
 * then reach the folder's icon, at once or as one batch while a coalescing request is open.
 * Changes to the index itself go to node observers, and whole lists that come or go are told to
 * folder observers.
 */
#include "icons/KSFolder.h"

#include "base/KSLog.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSPlaceholderIcon.h"

#include <algorithm>
#include <utility>

namespace {

// Adds to a batch's set, made on first use.
void gatherIcon(std::optional<KSIconSet>& icons, const std::shared_ptr<KSIcon>& icon) {
    // An unset optional means that nothing was gathered, which the end of coalescing tells apart
    // from a set.
    if (!icons) {
        icons.emplace();
    }
    icons->insert(icon);
}

} // namespace

std::shared_ptr<KSFolder> KSFolder::withMaxListCountMaxIconCountInLists(std::size_t maxListCount,
                                                                        std::size_t maxIconCountInLists) {
    return _finishCreating(std::shared_ptr<KSFolder>(new KSFolder(maxListCount, maxIconCountInLists)));
}

KSFolder::KSFolder(std::size_t maxListCount, std::size_t maxIconCountInLists)
    : _maxListCount(maxListCount), _maxIconCountInLists(maxIconCountInLists) {}

KSFolder::KSIconListModelClass KSFolder::listModelClass() const {
    // The maker takes the folder as a weak pointer: the folder owns its lists, and a strong
    // pointer back would keep both alive for good.
    return [](std::weak_ptr<KSFolder> folder, std::size_t maxIconCount) {
        return KSIconListModel::withFolderMaxIconCount(std::move(folder), maxIconCount);
    };
}

std::vector<std::shared_ptr<KSIconListModel>> KSFolder::lists() const {
    std::vector<std::shared_ptr<KSIconListModel>> lists;
    // The result is a snapshot, so callers such as purgeLists may change the index while they go
    // through it. The cast holds because lists enter the index as KSIconListModel in _addList and
    // _insertListAtIndex.
    for (const auto& node : *_lists) {
        lists.push_back(std::static_pointer_cast<KSIconListModel>(node));
    }
    return lists;
}

std::shared_ptr<KSIconListModel> KSFolder::listAtIndex(std::size_t index) const {
    // An index past the end gives null, which the placing methods take as the sign to append a new
    // list.
    return index < _lists->count() ? std::static_pointer_cast<KSIconListModel>(_lists->nodeAtIndex(index))
                                   : nullptr;
}

std::size_t KSFolder::indexOfList(const KSIconListModel* list) const {
    const auto nodes = _lists->nodes();
    // Compares addresses and doesn't read through `list`, so a null or foreign pointer simply
    // gives KSNotFound.
    const auto position = std::ranges::find_if(nodes, [list](const auto& node) { return &*node == list; });
    return position == nodes.end() ? KSNotFound : static_cast<std::size_t>(position - nodes.begin());
}

std::shared_ptr<KSIconListModel> KSFolder::addEmptyList() {
    auto list = _createNewListWithIcon(nullptr);
    _addList(list);
    return list;
}

std::shared_ptr<KSIconListModel> KSFolder::_createNewListWithIcon(const std::shared_ptr<KSIcon>& icon) {
    auto list = listModelClass()(sharedFromThis<KSFolder>(), _maxIconCountInLists);
    // Observing starts before the icon goes in, so that a report of its arrival reaches the folder
    // although the list is not in the index yet.
    list->addListObserver(sharedFromThis<KSFolder>());
    if (icon) {
        list->addIcon(icon);
    }
    return list;
}

void KSFolder::_addList(const std::shared_ptr<KSIconListModel>& list) {
    // The list enters the index first, so a folder observer that looks it up when told will find
    // it. Icons already in the list get no _noteIconAdded here; just the parent links of their
    // folders are set.
    _lists->addNode(list);
    list->addListObserver(sharedFromThis<KSFolder>());
    for (const auto& folder : foldersOfFolderIconsInList(*list)) {
        didAddFolder(folder);
    }
    _folderObservers.enumerate([&](KSFolderObserver& observer) { observer.folderDidAddList(*this, list); });
}

void KSFolder::_removeLists(const std::vector<std::shared_ptr<KSIconListModel>>& lists) {
    std::vector<std::shared_ptr<KSIconListModel>> removed;
    std::set<std::size_t> indexes;
    // Positions are taken from this one snapshot and removed together at the end; removing lists
    // one by one would shift the positions still to come.
    const auto nodes = _lists->nodes();
    for (const auto& list : lists) {
        const auto position = std::ranges::find(nodes, std::static_pointer_cast<KSIconIndexNode>(list));
        // A list that isn't in this folder, or is given twice, is skipped, so `removed` and
        // `indexes` have the same length.
        if (position == nodes.end() ||
            !indexes.insert(static_cast<std::size_t>(position - nodes.begin())).second) {
            continue;
        }
        removed.push_back(list);
        list->removeListObserver(this);
        for (const auto& folder : foldersOfFolderIconsInList(*list)) {
            didRemoveFolder(folder);
        }
    }
    _lists->removeNodesAtIndexes(indexes);
    if (!removed.empty()) {
        // The lists come in the order the caller gave, the indexes ascending: asked to remove list
        // 2 and then list 0, observers get those lists in that order but the indexes {0, 2}. Don't
        // pair them up by position.
        _folderObservers.enumerate([&](KSFolderObserver& observer) {
            observer.folderDidRemoveListsAtIndexes(*this, removed, indexes);
        });
    }
}

void KSFolder::setLists(const std::vector<std::shared_ptr<KSIconListModel>>& lists) {
    // The old lists leave before the first new one arrives, so a list present in both is removed
    // and added again. The page limit isn't applied here.
    purgeLists();
    for (const auto& list : lists) {
        _addList(list);
    }
}

void KSFolder::removeEmptyList(const std::shared_ptr<KSIconListModel>& list) {
    // Emptiness is up to the caller: a list that still has icons is removed with them.
    _removeLists({list});
}

void KSFolder::purgeLists() {
    _removeLists(lists());
}

void KSFolder::didAddFolder(const std::shared_ptr<KSFolder>& folder) {
    folder->_parentFolder = sharedFromThis<KSFolder>();
}

void KSFolder::didRemoveFolder(const std::shared_ptr<KSFolder>& folder) {
    folder->_parentFolder.reset();
}

void KSFolder::addFolderObserver(const std::shared_ptr<KSFolderObserver>& observer) {
    if (observer) {
        _folderObservers.add(observer);
    }
}

void KSFolder::removeFolderObserver(const KSFolderObserver* observer) {
    _folderObservers.remove(observer);
}

bool KSFolder::isEmpty() const {
    // A folder without lists counts as empty, since all_of holds for no elements.
    return std::ranges::all_of(lists(), [](const auto& list) { return list->isEmpty(); });
}

bool KSFolder::isFull() const {
    // Full lists alone don't make a full folder: with a limit of 3 and two full lists, a third
    // list can still be added.
    return listCount() >= _maxListCount &&
           std::ranges::all_of(lists(), [](const auto& list) { return list->isFull(); });
}

KSIconSet KSFolder::iconsMatching(const std::function<bool(const KSIcon&)>& predicate) const {
    KSIconSet icons;
    for (const auto& list : lists()) {
        icons.merge(list->iconsMatching(predicate));
    }
    return icons;
}

KSIconSet KSFolder::allIcons() const {
    return iconsOfClass<KSIcon>();
}

KSIconSet KSFolder::leafIcons() const {
    return iconsOfClass<KSLeafIcon>();
}

KSIconSet KSFolder::folderIcons() const {
    return iconsOfClass<KSFolderIcon>();
}

std::vector<std::shared_ptr<KSIcon>> KSFolder::orderedIcons() const {
    std::vector<std::shared_ptr<KSIcon>> icons;
    for (const auto& list : lists()) {
        std::ranges::copy(list->icons(), std::back_inserter(icons));
    }
    return icons;
}

std::shared_ptr<KSIconListModel> KSFolder::listContainingIcon(const KSIcon* icon) const {
    for (const auto& list : lists()) {
        if (list->containsIcon(icon)) {
            return list;
        }
    }
    return nullptr;
}

std::shared_ptr<KSIconListModel>
KSFolder::listContainingLeafIconWithIdentifier(std::string_view leafIdentifier) const {
    for (const auto& list : lists()) {
        if (list->containsLeafIconWithIdentifier(leafIdentifier)) {
            return list;
        }
    }
    return nullptr;
}

std::optional<KSIndexPath> KSFolder::indexPathForNodeIdentifier(const KSNodeIdentifier& identifier) const {
    // The folder's own identifier gives an empty path, not nullopt, so test the optional and not
    // the path's length to learn whether something was found.
    const KSIndexPathSet paths = indexPathsForContainedNodeIdentifierPrefixPath(identifier, {});
    if (paths.empty()) {
        return std::nullopt;
    }
    return *paths.begin();
}

std::optional<KSIndexPath> KSFolder::indexPathForIcon(const KSIcon& icon) const {
    return indexPathForNodeIdentifier(icon.nodeIdentifier());
}

std::optional<KSIndexPath> KSFolder::indexPathForIconIncludingPlaceholders(const KSIcon& icon,
                                                                           bool includingPlaceholders) const {
    std::optional<KSIndexPath> path = indexPathForIcon(icon);
    if (path || !includingPlaceholders) {
        return path;
    }
    // An icon may be in the folder just through a placeholder. The grabbed-icon placeholder is
    // tried first, if it refers to this icon, and then the identifier of an ordinary placeholder
    // for it.
    const auto grabbed = KSPlaceholderIcon::grabbedIconPlaceholder();
    if (grabbed->referencedIcon().get() == &icon) {
        path = indexPathForNodeIdentifier(grabbed->nodeIdentifier());
        if (path) {
            return path;
        }
    }
    return indexPathForNodeIdentifier(KSPlaceholderIcon::placeholderNodeIdentifierForIcon(icon));
}

std::shared_ptr<KSIcon> KSFolder::iconAtIndexPath(const KSIndexPath& path) {
    const auto nodes = KSFolderNodesAlongIndexPath(*this, path);
    // A path that ends at a node other than an icon gives null through the cast.
    return nodes.empty() ? nullptr : std::dynamic_pointer_cast<KSIcon>(nodes.back());
}

std::shared_ptr<KSFolder> KSFolder::folderContainingIndexPathRelativeIndexPath(const KSIndexPath& path,
                                                                               KSIndexPath& relativePath) {
    // Cleared before `path` is read, so the two must not be the same object. After a failure it
    // stays empty.
    relativePath.clear();
    if (path.empty()) {
        return nullptr;
    }
    // One or two indexes are a place in this very folder. For {1, 4, 0, 2} the icon at slot 4 of
    // list 1 must be a folder, which is then asked for {0, 2} and answers with itself and that
    // path.
    if (path.size() <= 2) {
        relativePath = path;
        return sharedFromThis<KSFolder>();
    }
    const auto list = listAtIndex(path[0]);
    const auto icon = list ? list->iconAtIndex(path[1]) : nullptr;
    const auto folder = icon ? icon->folder() : nullptr;
    if (!folder) {
        return nullptr;
    }
    return folder->folderContainingIndexPathRelativeIndexPath(KSIndexPath(path.begin() + 2, path.end()),
                                                              relativePath);
}

std::optional<KSIndexPath> KSFolder::indexPathForFirstFreeSlotAvoidingFirstList(bool avoidFirstList) const {
    // The lists are read in place, without a copy: this runs once for every icon placed.
    const auto list = [this](std::size_t index) -> const KSIconListModel& {
        return static_cast<const KSIconListModel&>(*_lists->nodeAtIndex(index));
    };
    const std::size_t listCount = _lists->count();
    // Existing lists are searched before a new one is considered, so a gap in an early list is
    // used first.
    for (std::size_t listIndex = avoidFirstList ? 1 : 0; listIndex < listCount; ++listIndex) {
        const std::size_t slot = list(listIndex).firstFreeSlotIndex();
        if (slot != KSNotFound) {
            return KSIndexPathWithIconIndexListIndex(slot, listIndex);
        }
    }
    if (listCount < _maxListCount) {
        // This path names a list that doesn't exist yet: with a limit of 3 and two full lists it
        // is list 2, slot 0. A caller has to create the list, as addIcon does.
        return KSIndexPathWithIconIndexListIndex(0, listCount);
    }
    // The avoided first list is the last resort, once the others are full and no list may be
    // added.
    if (avoidFirstList && listCount > 0) {
        return KSIndexPathWithIconIndexListIndex(list(0).firstFreeSlotIndex(), 0);
    }
    return std::nullopt;
}

void KSFolder::enumerateAllIconsUsingBlock(const IconBlock& block) const {
    const auto lists = this->lists();
    bool stop = false;
    for (std::size_t listIndex = 0; listIndex < lists.size() && !stop; ++listIndex) {
        lists[listIndex]->enumerateIconsUsingBlock(
            [&](const auto& icon, std::size_t iconIndex, bool& stopList) {
                // The block's stop flag lives outside both loops: it is copied to the list's own
                // flag to end the inner loop, and the outer condition reads it to skip the
                // remaining lists.
                block(icon, KSIndexPathWithIconIndexListIndex(iconIndex, listIndex), stop);
                stopList = stop;
            });
    }
}

bool KSFolder::isIconStateDirty() const {
    // A new name makes the state dirty even if no list changed; markIconStateClean must clear both
    // parts.
    return _displayNameDirty ||
           std::ranges::any_of(lists(), [](const auto& list) { return list->isIconStateDirty(); });
}

void KSFolder::markIconStateClean() {
    _displayNameDirty = false;
    for (const auto& list : lists()) {
        list->markIconStateClean();
    }
}

std::string KSFolder::description() const {
    return LogFormat::format(
        "<%@: %p, %@>",
        {className(), this, _displayName ? LogArgument(*_displayName) : LogArgument(nullptr)});
}

void KSFolder::_assertIsNotOwnIcon(const KSIcon& icon) const {
    // Without this check the folder would become its own ancestor, and walks down the tree would
    // not end. A folder that has no icon passes, as no reference has a null address.
    KS_ASSERT(&icon != _icon.lock().get(), "Paradoxes ensue if the folder contains its own icon.");
}

// Shared body of placing and inserting. The two callers pass the list operation for this level and
// themselves as the folder operation, so the same kind of change carries on through nested
// folders. `path` is read as the wish and overwritten with the indexes used.
std::shared_ptr<KSIcon> KSFolder::_performAtIndexPath(const std::shared_ptr<KSIcon>& icon, KSIndexPath& path,
                                                      ListOperation listOperation,
                                                      FolderOperation folderOperation) {
    KS_PARAMETER_ASSERT(icon != nullptr);
    _assertIsNotOwnIcon(*icon);
    std::size_t listIndex = KSIconIndexPathListIndex(path);
    auto list = listAtIndex(listIndex);
    // A list index past the end means a new last list, whatever its value: {7, 0} in a folder with
    // two lists goes to list 2.
    if (!list) {
        listIndex = listCount();
        list = addEmptyList();
    }
    std::size_t iconIndex = KSIconIndexPathIconIndex(path);
    const auto iconThere = list->iconAtIndex(iconIndex);
    KSIndexPath rest = path.size() > 2 ? KSIndexPath(path.begin() + 2, path.end()) : KSIndexPath();
    std::shared_ptr<KSIcon> result;
    // The walk goes down only if indexes are left and a folder icon sits at this slot; otherwise
    // the operation is done on this list.
    if (iconThere && iconThere->isFolderIcon() && !rest.empty()) {
        result = (iconThere->folder().get()->*folderOperation)(icon, rest);
    } else {
        result = ((*list).*listOperation)(icon, iconIndex);
    }
    // The operation may have changed `iconIndex`, and a nested folder may have changed `rest`, so
    // the path is put together again from both.
    path = KSIndexPathWithIconIndexListIndex(iconIndex, listIndex);
    path.insert(path.end(), rest.begin(), rest.end());
    return result;
}

std::shared_ptr<KSIcon> KSFolder::placeIconAtIndexPath(const std::shared_ptr<KSIcon>& icon,
                                                       KSIndexPath& path) {
    return _performAtIndexPath(icon, path, &KSIconListModel::placeIconAtIndex,
                               &KSFolder::placeIconAtIndexPath);
}

std::shared_ptr<KSIcon> KSFolder::insertIconAtIndexPath(const std::shared_ptr<KSIcon>& icon,
                                                        KSIndexPath& path) {
    return _performAtIndexPath(icon, path, &KSIconListModel::insertIconAtIndex,
                               &KSFolder::insertIconAtIndexPath);
}

void KSFolder::removeIconAtIndexPath(const KSIndexPath& path) {
    KSIndexPath relativePath;
    const auto folder = folderContainingIndexPathRelativeIndexPath(path, relativePath);
    // The null test comes before the indexes are read, because a path that leads nowhere leaves
    // `relativePath` empty. In that case nothing is removed.
    const auto list = folder ? folder->listAtIndex(KSIconIndexPathListIndex(relativePath)) : nullptr;
    if (list) {
        list->removeIconAtIndex(KSIconIndexPathIconIndex(relativePath));
    }
}

std::optional<KSIndexPath> KSFolder::addIcon(const std::shared_ptr<KSIcon>& icon) {
    KS_PARAMETER_ASSERT(icon != nullptr);
    _assertIsNotOwnIcon(*icon);
    const std::optional<KSIndexPath> freeSlot = indexPathForFirstFreeSlotAvoidingFirstList(false);
    if (!freeSlot) {
        return std::nullopt;
    }
    std::size_t listIndex = KSIconIndexPathListIndex(*freeSlot);
    auto list = listAtIndex(listIndex);
    // The free slot may lie in a list that is still to be made.
    if (!list) {
        listIndex = listCount();
        list = addEmptyList();
    }
    // A hole is filled where it is; any other free slot (a placeholder held
    // for some icon, or the end) leaves the icon at the end of the list.
    std::size_t iconIndex = KSIconIndexPathIconIndex(*freeSlot);
    const auto slotIcon = list->_iconAtIndex(iconIndex);
    if (slotIcon && slotIcon->isEmptyPlaceholder()) {
        list->placeIconAtIndex(icon, iconIndex);
    } else if (list->addIcon(icon)) {
        // The icon was appended, so its index is one below the new count: 4 in a list that now has
        // 5 icons.
        iconIndex = list->numberOfIcons() - 1;
    } else {
        return std::nullopt;
    }
    return KSIndexPathWithIconIndexListIndex(iconIndex, listIndex);
}

std::shared_ptr<KSIcon> KSFolder::performCascadingIconInsertionIndexPath(const std::shared_ptr<KSIcon>& icon,
                                                                         const KSIndexPath& path) {
    return performCascadingIconInsertionListIndexIconIndex(icon, KSIconIndexPathListIndex(path),
                                                           KSIconIndexPathIconIndex(path));
}

// Inserts the icon and passes on whatever a list hands back to the front of the next one. With
// lists of four, [a b c d] and [e f], x at slot 1 gives [a x b c]; if d is handed back, the second
// list becomes [d e f]. The result is the icon that needed a list of its own at the end, or null
// if the existing lists had room.
std::shared_ptr<KSIcon>
KSFolder::performCascadingIconInsertionListIndexIconIndex(const std::shared_ptr<KSIcon>& icon,
                                                          std::size_t listIndex, std::size_t iconIndex) {
    if (const auto list = listAtIndex(listIndex)) {
        const std::size_t capacity = list->maxNumberOfIcons();
        // A slot past the end is pulled back to the last one: 9 becomes 3 at a capacity of 4.
        // Capacity 0 is handled apart, since 0 - 1 would wrap round in an unsigned type.
        iconIndex = std::min(iconIndex, capacity > 0 ? capacity - 1 : 0);
    }
    std::shared_ptr<KSIcon> held = icon;
    for (auto list = listAtIndex(listIndex); held && list; list = listAtIndex(++listIndex)) {
        std::size_t index = iconIndex;
        held = list->insertIconAtIndex(held, index);
        // Just the first list uses the requested slot; an icon passed on goes in at the front.
        iconIndex = 0;
    }
    // Also reached at once when `listIndex` is past the last list, as the loop then doesn't run.
    // The page limit is logged but not enforced, so that no icon is lost.
    if (held) {
        if (listCount() >= _maxListCount) {
            KSLogIcon().error("%@: every page is full at the limit of %lu pages; %@ goes to an extra page",
                              sharedFromThis<KSFolder>(), _maxListCount, held);
        }
        _addList(_createNewListWithIcon(held));
    }
    return held;
}

void KSFolder::setDisplayName(std::string displayName) {
    // The same name again returns before the default name is dropped and before the state turns
    // dirty.
    if (_displayName == displayName) {
        return;
    }
    _defaultDisplayName.reset();
    _displayName = std::move(displayName);
    _displayNameDirty = true;
    if (const auto icon = this->icon()) {
        icon->updateLabel();
    }
}

void KSFolder::setDefaultDisplayName(std::optional<std::string> defaultDisplayName) {
    // Unlike setDisplayName, this neither marks the state dirty nor updates the icon's label.
    _defaultDisplayName = std::move(defaultDisplayName);
}

bool KSFolder::compactLists() {
    // Requests are counted by identifier, so this may run inside compactIconsAndLists, which uses
    // the same one: the count goes 1, 2, 1, 0, and the batch goes out at 0 if no other request is
    // open.
    startCoalescingContentChangesWithRequestID(KSCompactIconsCoalesceID);
    const bool changed = _compactLists();
    stopCoalescingContentChangesForRequestID(KSCompactIconsCoalesceID);
    return changed;
}

bool KSFolder::_compactLists() {
    const std::size_t countBefore = listCount();
    std::vector<std::shared_ptr<KSIconListModel>> emptyLists;
    std::ranges::copy_if(_listsForCompaction(), std::back_inserter(emptyLists),
                         [](const auto& list) { return list->isEmpty(); });
    _removeLists(emptyLists);
    // A folder keeps at least one list after compaction.
    if (listCount() == 0) {
        addEmptyList();
    }
    // Compares counts, not lists: when a sole empty list is removed and replaced by a fresh one,
    // the count is 1 before and after, and the result is false.
    return listCount() != countBefore;
}

void KSFolder::compactIconsAndLists() {
    startCoalescingContentChangesWithRequestID(KSCompactIconsCoalesceID);
    for (const auto& list : lists()) {
        list->compactIcons();
    }
    compactLists();
    stopCoalescingContentChangesForRequestID(KSCompactIconsCoalesceID);
}

void KSFolder::sort() {
    _sortLists();
}

void KSFolder::_sortLists() {
    std::vector<std::shared_ptr<KSIcon>> icons;
    // The icons are copied out before purgeLists, which drops the lists that hold them. Empty
    // placeholders stay behind, so the gaps they kept close up.
    std::ranges::copy_if(orderedIcons(), std::back_inserter(icons),
                         [](const auto& icon) { return !icon->isEmptyPlaceholder(); });
    // The sort is stable, so icons that compare equal keep their former order.
    std::ranges::stable_sort(icons, KSIconDisplayNameLess);
    purgeLists();
    for (const auto& icon : icons) {
        // Only a folder that already went past its page limit lacks room here.
        if (!addIcon(icon)) {
            performCascadingIconInsertionListIndexIconIndex(icon, listCount(), 0);
        }
        // Nested folders are sorted by the same rule, down to the deepest level.
        if (const auto folder = icon->folder()) {
            folder->sort();
        }
    }
    if (listCount() == 0) {
        addEmptyList();
    }
}

void KSFolder::startCoalescingContentChangesWithRequestID(const std::string& requestID) {
    // A new identifier starts at 0, so its first request makes 1. Every start needs its own stop
    // with the same identifier.
    ++_coalesceChangesRequests[requestID];
}

void KSFolder::stopCoalescingContentChangesForRequestIDForceReload(const std::string& requestID,
                                                                   bool forceReload) {
    // Stays false for an identifier with no open request, so a surplus stop sends nothing unless a
    // reload is forced.
    bool stopped = false;
    if (const auto request = _coalesceChangesRequests.find(requestID);
        request != _coalesceChangesRequests.end()) {
        if (--request->second == 0) {
            _coalesceChangesRequests.erase(request);
        }
        stopped = true;
    }
    const bool gathered = _addedIcons || _removedIcons;
    // A batch goes out when this stop ended the last open request and something was gathered. A
    // forced reload goes out regardless, even with other requests open or with both sets unset.
    if ((forceReload || (stopped && !_isCoalescingContentChanges())) && (forceReload || gathered)) {
        // Both sets are emptied before the icon is told, so a change made in response starts a
        // fresh batch and isn't lost or sent twice.
        std::optional<KSIconSet> added = std::exchange(_addedIcons, std::nullopt);
        std::optional<KSIconSet> removed = std::exchange(_removedIcons, std::nullopt);
        if (const auto icon = this->icon()) {
            icon->noteContainedIconsAddedRemoved(added, removed);
        }
    }
}

void KSFolder::_noteIconAdded(const std::shared_ptr<KSIcon>& icon) {
    if (_isCoalescingContentChanges()) {
        // An icon removed earlier in the same batch and now back cancels out: it leaves the
        // removed set and isn't listed as added.
        if (!(_removedIcons && _removedIcons->erase(icon) == 1)) {
            gatherIcon(_addedIcons, icon);
        }
    } else if (const auto folderIcon = this->icon()) {
        folderIcon->noteContainedIconsAddedRemoved(KSIconSet{icon}, std::nullopt);
    }
}

void KSFolder::_noteIconRemoved(const std::shared_ptr<KSIcon>& icon) {
    if (_isCoalescingContentChanges()) {
        // The mirror of _noteIconAdded: an icon that came and went within the batch appears in
        // neither set.
        if (!(_addedIcons && _addedIcons->erase(icon) == 1)) {
            gatherIcon(_removedIcons, icon);
        }
    } else if (const auto folderIcon = this->icon()) {
        folderIcon->noteContainedIconsAddedRemoved(std::nullopt, KSIconSet{icon});
    }
}

void KSFolder::iconListDidAddIcon(KSIconListModel&, const std::shared_ptr<KSIcon>& icon) {
    if (!icon) {
        return;
    }
    // The parent link is set before the folder's icon is told, so whoever reacts to the news sees
    // the nested folder in place.
    if (const auto folder = icon->folder()) {
        didAddFolder(folder);
    }
    _noteIconAdded(icon);
}

void KSFolder::iconListDidRemoveIcon(KSIconListModel&, const std::shared_ptr<KSIcon>& icon) {
    if (!icon) {
        return;
    }
    if (const auto folder = icon->folder()) {
        didRemoveFolder(folder);
    }
    _noteIconRemoved(icon);
}

void KSFolder::iconListDidReplaceIconWithIcon(KSIconListModel&, const std::shared_ptr<KSIcon>& oldIcon,
                                              const std::shared_ptr<KSIcon>& newIcon) {
    if (!oldIcon || !newIcon) {
        return;
    }
    if (const auto folder = newIcon->folder()) {
        didAddFolder(folder);
    }
    if (const auto folder = oldIcon->folder()) {
        didRemoveFolder(folder);
    }
    if (_isCoalescingContentChanges()) {
        // A batch has no notion of a replacement, so it is split into a removal and an addition,
        // and either half can cancel against an earlier change.
        _noteIconRemoved(oldIcon);
        _noteIconAdded(newIcon);
    } else if (const auto folderIcon = this->icon()) {
        folderIcon->noteContainedIconReplacedIcon(newIcon, oldIcon);
    }
}

std::vector<std::shared_ptr<KSTreeNode>> KSFolder::children() const {
    const auto lists = this->lists();
    return {lists.begin(), lists.end()};
}

std::shared_ptr<KSTreeNode> KSFolder::parent() const {
    // In the tree a folder stands in its icon's place, so it takes the icon's parent. A folder
    // without an icon has none.
    const auto icon = this->icon();
    return icon ? icon->parent() : nullptr;
}

KSNodeIdentifier KSFolder::nodeIdentifier() const {
    // The folder goes by its icon's identity while it has one, so a search for the icon finds the
    // folder's place. The identifier changes when the icon is set or goes away; don't keep it
    // across that.
    if (const auto icon = this->icon()) {
        return KSNodeIdentifier(std::shared_ptr<const Object>(icon));
    }
    return KSNodeIdentifier(shared_from_this());
}

bool KSFolder::containsNodeIdentifier(const KSNodeIdentifier& identifier) const {
    const KSNodeIdentifier own = nodeIdentifier();
    // A folder counts as containing itself. The isNone test keeps an absent identifier from
    // matching another absent one.
    return (!own.isNone() && identifier == own) || _lists->containsNodeIdentifier(identifier);
}

KSNodeIdentifierSet KSFolder::containedNodeIdentifiers() const {
    KSNodeIdentifierSet identifiers = _lists->containedNodeIdentifiers();
    if (KSNodeIdentifier own = nodeIdentifier(); !own.isNone()) {
        identifiers.insert(std::move(own));
    }
    return identifiers;
}

KSIndexPathSet KSFolder::indexPathsForContainedNodeIdentifierPrefixPath(const KSNodeIdentifier& identifier,
                                                                        const KSIndexPath& prefixPath) const {
    const KSNodeIdentifier own = nodeIdentifier();
    if (!own.isNone() && identifier == own) {
        // On a match with the folder itself the prefix is the whole answer, and the lists aren't
        // searched.
        return {prefixPath};
    }
    return _lists->indexPathsForContainedNodeIdentifierPrefixPath(identifier, prefixPath);
}

std::vector<std::shared_ptr<KSIconIndexNode>>
KSFolder::nodesAlongIndexPathConsumedIndexes(const KSIndexPath& path, std::size_t consumedIndexes) {
    auto nodes = _lists->nodesAlongIndexPathConsumedIndexes(path, consumedIndexes);
    // The walk starts at this folder, shown by its icon if it has one and by itself if not.
    // Callers that count nodes against indexes must allow for this extra front node.
    std::shared_ptr<KSIconIndexNode> front = icon();
    if (!front) {
        front = sharedFromThis<KSFolder>();
    }
    nodes.insert(nodes.begin(), front);
    return nodes;
}

void KSFolder::addNodeObserver(const std::shared_ptr<KSIconIndexNodeObserver>& observer) {
    KSAssertObserverGiven(observer.get(), *this);
    _nodeObservers.add(observer);
}

void KSFolder::removeNodeObserver(const KSIconIndexNodeObserver* observer) {
    _nodeObservers.remove(observer);
}

std::string KSFolder::nodeDescriptionWithPrefix(const std::string& prefix) const {
    std::string description;
    if (const KSNodeIdentifier own = nodeIdentifier(); !own.isNone()) {
        description = prefix + KSNodeIdentifierDescription(own) + "\n";
    }
    description += _lists->indexDescriptionWithPrefix(prefix + " ");
    for (const auto& list : lists()) {
        description += "\n" + list->nodeDescriptionWithPrefix(prefix + "   F ");
    }
    return description;
}

void KSFolder::listDidAddContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                                  const KSNodeIdentifierSet& identifiers) {
    // Reports from an index other than this folder's own are ignored, so its node observers hear
    // just of what the folder itself holds.
    if (_isOwnListIndex(list)) {
        _notifyNodeObserversDidAdd(identifiers);
    }
}

void KSFolder::listDidRemoveContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                                     const KSNodeIdentifierSet& identifiers) {
    if (_isOwnListIndex(list)) {
        _notifyNodeObserversDidRemove(identifiers);
    }
}

void KSFolder::_notifyNodeObserversDidAdd(const KSNodeIdentifierSet& identifiers) {
    if (identifiers.empty()) {
        return;
    }
    // The shared pointer also keeps the folder alive until the notification is over, even if an
    // observer lets go of it.
    const std::shared_ptr<KSIconIndexNode> self = sharedFromThis<KSFolder>();
    _nodeObservers.notify(&KSIconIndexNodeObserver::nodeDidAddContainedNodeIdentifiers, self, identifiers);
}

void KSFolder::_notifyNodeObserversDidRemove(const KSNodeIdentifierSet& identifiers) {
    if (identifiers.empty()) {
        return;
    }
    const std::shared_ptr<KSIconIndexNode> self = sharedFromThis<KSFolder>();
    _nodeObservers.notify(&KSIconIndexNodeObserver::nodeDidRemoveContainedNodeIdentifiers, self, identifiers);
}

void KSFolder::_insertListAtIndex(const std::shared_ptr<KSIconListModel>& list, std::size_t index) {
    // Touches the index alone. Unlike _addList it doesn't observe the list, link nested folders to
    // this one or tell folder observers, so a caller that needs these must see to them.
    _lists->insertNodeAtIndex(list, index);
}

std::vector<std::shared_ptr<KSFolder>> KSFolder::foldersOfFolderIconsInList(const KSIconListModel& list) {
    std::vector<std::shared_ptr<KSFolder>> folders;
    for (const auto& icon : list.icons()) {
        // Icons that aren't folders give null here and are left out.
        if (auto folder = icon->folder()) {
            folders.push_back(std::move(folder));
        }
    }
    return folders;
}
