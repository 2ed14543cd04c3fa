/*
 * Implements a folder whose lists are pages and whose dock, if any, comes from an override of
 * dock(), which here returns nullptr. Placing icons works out one starting slot on the first page,
 * then inserts the icons one by one through the cascading insertion. A delegate change is pushed
 * to the folder icons met by the virtual enumeration, so an override that visits more lists
 * reaches their icons too.
 */
#include "icons/KSRootFolder.h"

#include "base/KSLog.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "icons/KSFolderIcon.h"

std::shared_ptr<KSRootFolder>
KSRootFolder::withMaxListCountMaxIconCountInLists(std::size_t maxListCount, std::size_t maxIconCountInLists) {
    return _finishCreating(
        std::shared_ptr<KSRootFolder>(new KSRootFolder(maxListCount, maxIconCountInLists)));
}

void KSRootFolder::setDock(const std::shared_ptr<KSIconListModel>& dock) {
    if (dock) {
        RaiseInternalInconsistency(
            LogFormat::format("you can't set the dock on a rootFolder that doesn't support it : %@ : %@",
                              {sharedFromThis<KSRootFolder>(), dock}));
    }
}

void KSRootFolder::setDelegate(const std::shared_ptr<KSRootFolderDelegate>& delegate) {
    // The old delegate is locked before the assignment because the folder icons are handed it as
    // the previous one. An expired delegate reads as nullptr, so setting nullptr after that
    // returns early and no icon is told.
    const std::shared_ptr<KSRootFolderDelegate> previous = _delegate.lock();
    if (previous == delegate) {
        return;
    }
    _delegate = delegate;
    enumerateAllIconsUsingBlock([&](const std::shared_ptr<KSIcon>& icon, const KSIndexPath&, bool&) {
        if (auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(icon)) {
            folderIcon->rootFolderDelegateDidChange(previous);
        }
    });
}

void KSRootFolder::placeIconsOnFirstPage(const std::vector<std::shared_ptr<KSIcon>>& icons) {
    if (listCount() == 0) {
        addEmptyList();
    }
    const auto firstPage = listAtIndex(0);
    const std::size_t count = icons.size();
    const std::size_t capacity = firstPage->maxNumberOfIcons();
    std::size_t start = firstPage->firstFreeSlotIndex();
    // KSNotFound is tested first so that it never enters the sum. With 24 slots and the first free
    // one at 22, four icons would need 26, so they start at 24 - 4 = 20 and take slots 20 to 23.
    if (start == KSNotFound || start + count > capacity) {
        if (listCount() < maxListCount()) {
            _insertListAtIndex(_createNewListWithIcon(nullptr), 1);
        }
        if (count > capacity) {
            KSLogIcon().error(
                "%lu icons are meant for the first page, which holds %lu; the rest follow on the next pages",
                count, capacity);
            start = 0;
        } else {
            start = capacity - count;
        }
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t position = start + k;
        // With 30 icons and 24 slots, start is 0 and icons[26] goes to list 1, slot 2. The
        // capacity tests avoid a division by zero.
        const std::size_t listIndex = capacity > 0 ? position / capacity : 0;
        const std::size_t iconIndex = capacity > 0 ? position % capacity : 0;
        performCascadingIconInsertionListIndexIconIndex(icons[k], listIndex, iconIndex);
    }
}

std::vector<std::shared_ptr<KSTreeNode>> KSRootFolder::children() const {
    std::vector<std::shared_ptr<KSTreeNode>> children = KSFolder::children();
    if (auto dock = this->dock()) {
        children.push_back(std::move(dock));
    }
    return children;
}

std::string KSRootFolder::nodeDescriptionWithPrefix(const std::string& prefix) const {
    const std::string rowPrefix = prefix + "   R ";
    std::string description = KSNodeIdentifierDescription(KSNodeIdentifier(shared_from_this()));
    if (const auto dock = this->dock()) {
        description += "\n" + rowPrefix + "Dock:\n" + dock->nodeDescriptionWithPrefix(rowPrefix);
    }
    return description + "\n" + rowPrefix + "Pages:\n" + KSFolder::nodeDescriptionWithPrefix(rowPrefix);
}

std::vector<std::shared_ptr<KSIconListModel>> KSRootFolder::_listsForCompaction() const {
    std::vector<std::shared_ptr<KSIconListModel>> lists = this->lists();
    // The vector is a copy, so dropping its first entry leaves the folder's own pages as they are.
    if (!lists.empty()) {
        lists.erase(lists.begin());
    }
    return lists;
}
