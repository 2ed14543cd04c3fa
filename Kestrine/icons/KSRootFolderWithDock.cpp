/*
 * Adds the dock to the root folder by overriding the list, icon and index queries: each asks the
 * base class about the pages and the dock about itself, then joins the answers. The dock is not
 * one of the base class's lists, so code that must cover it has to name it here. This object also
 * observes the dock and receives the pages' index changes, and filters each side's reports against
 * the other before its own node observers hear them. A null dock is allowed throughout.
 */
#include "icons/KSRootFolderWithDock.h"

std::shared_ptr<KSRootFolderWithDock>
KSRootFolderWithDock::withMaxListCountMaxIconCountInLists(std::size_t maxListCount,
                                                          std::size_t maxIconCountInLists) {
    return _finishCreating(
        std::shared_ptr<KSRootFolderWithDock>(new KSRootFolderWithDock(maxListCount, maxIconCountInLists)));
}

void KSRootFolderWithDock::setDock(const std::shared_ptr<KSIconListModel>& dock) {
    if (dock == _dock) {
        return;
    }
    // The old dock's folders are reported removed while _dock still points to it, and the new
    // dock's folders are reported added after the swap. Code run from either call that asks for
    // dock() therefore sees the dock that holds the folder in question.
    if (_dock) {
        for (const auto& folder : foldersOfFolderIconsInList(*_dock)) {
            didRemoveFolder(folder);
        }
        _dock->removeNodeObserver(this);
        _dock->removeListObserver(this);
    }
    _dock = dock;
    if (_dock) {
        for (const auto& folder : foldersOfFolderIconsInList(*_dock)) {
            didAddFolder(folder);
        }
        // This needs a shared_ptr that already owns the object, as the factory provides, so a dock
        // cannot be set from a constructor.
        const auto self = sharedFromThis<KSRootFolderWithDock>();
        _dock->addNodeObserver(self);
        _dock->addListObserver(self);
    }
}

std::shared_ptr<KSIconListModel> KSRootFolderWithDock::listAtIndex(std::size_t index) const {
    return index == KSDockListIndex ? _dock : KSRootFolder::listAtIndex(index);
}

std::size_t KSRootFolderWithDock::indexOfList(const KSIconListModel* list) const {
    // The null test matters when there is no dock: a null list would otherwise equal the null
    // _dock and be given the dock's index.
    return list && list == _dock.get() ? KSDockListIndex : KSRootFolder::indexOfList(list);
}

std::shared_ptr<KSIconListModel> KSRootFolderWithDock::listContainingIcon(const KSIcon* icon) const {
    if (_dock && _dock->containsIcon(icon)) {
        return _dock;
    }
    return KSRootFolder::listContainingIcon(icon);
}

std::shared_ptr<KSIconListModel>
KSRootFolderWithDock::listContainingLeafIconWithIdentifier(std::string_view leafIdentifier) const {
    if (_dock && _dock->containsLeafIconWithIdentifier(leafIdentifier)) {
        return _dock;
    }
    return KSRootFolder::listContainingLeafIconWithIdentifier(leafIdentifier);
}

void KSRootFolderWithDock::removeEmptyList(const std::shared_ptr<KSIconListModel>& list) {
    if (list != _dock) {
        KSRootFolder::removeEmptyList(list);
    }
}

bool KSRootFolderWithDock::isIconStateDirty() const {
    return KSRootFolder::isIconStateDirty() || (_dock && _dock->isIconStateDirty());
}

void KSRootFolderWithDock::markIconStateClean() {
    KSRootFolder::markIconStateClean();
    if (_dock) {
        _dock->markIconStateClean();
    }
}

KSIconSet KSRootFolderWithDock::iconsMatching(const std::function<bool(const KSIcon&)>& predicate) const {
    KSIconSet icons = KSRootFolder::iconsMatching(predicate);
    if (_dock) {
        icons.merge(_dock->iconsMatching(predicate));
    }
    return icons;
}

void KSRootFolderWithDock::sort() {
    _sortLists();
    // _sortLists covers the pages; the dock is sorted separately, by display name.
    if (_dock) {
        _dock->sortUsingComparator(KSIconDisplayNameLess);
    }
}

void KSRootFolderWithDock::enumerateAllIconsUsingBlock(const IconBlock& block) const {
    // The base enumeration returns nothing, so the wrapper copies the caller's stop flag out of
    // it. Without the copy, a block that stopped on a page would be called again for the dock's
    // icons.
    bool stopped = false;
    KSRootFolder::enumerateAllIconsUsingBlock([&](const auto& icon, const KSIndexPath& path, bool& stop) {
        block(icon, path, stop);
        stopped = stop;
    });
    if (stopped || !_dock) {
        return;
    }
    _dock->enumerateIconsUsingBlock([&](const auto& icon, std::size_t index, bool& stop) {
        block(icon, KSIndexPathWithIconIndexListIndex(index, KSDockListIndex), stop);
    });
}

bool KSRootFolderWithDock::_pagesContainNodeIdentifier(const KSNodeIdentifier& identifier) const {
    // The qualified call skips the override below, which also looks in the dock. Through that
    // override, an identifier just added to the dock would count as held already and its arrival
    // would go unreported.
    return KSRootFolder::containsNodeIdentifier(identifier);
}

bool KSRootFolderWithDock::containsNodeIdentifier(const KSNodeIdentifier& identifier) const {
    return _pagesContainNodeIdentifier(identifier) || _dockContainsNodeIdentifier(identifier);
}

KSNodeIdentifierSet KSRootFolderWithDock::containedNodeIdentifiers() const {
    KSNodeIdentifierSet identifiers = KSRootFolder::containedNodeIdentifiers();
    if (_dock) {
        identifiers.merge(_dock->containedNodeIdentifiers());
    }
    return identifiers;
}

KSIndexPathSet
KSRootFolderWithDock::indexPathsForContainedNodeIdentifierPrefixPath(const KSNodeIdentifier& identifier,
                                                                     const KSIndexPath& prefixPath) const {
    KSIndexPathSet paths =
        KSRootFolder::indexPathsForContainedNodeIdentifierPrefixPath(identifier, prefixPath);
    // This test also covers a missing dock, so _dock can be used inside. The dock's list index is
    // added to the prefix before the dock appends its own part: an empty prefix and an icon in
    // slot 2 give the path (KSDockListIndex, 2).
    if (_dockContainsNodeIdentifier(identifier)) {
        paths.merge(_dock->indexPathsForContainedNodeIdentifierPrefixPath(
            identifier, KSIndexPathByAddingIndex(prefixPath, KSDockListIndex)));
    }
    return paths;
}

std::vector<std::shared_ptr<KSIconIndexNode>>
KSRootFolderWithDock::nodesAlongIndexPathConsumedIndexes(const KSIndexPath& path,
                                                         std::size_t consumedIndexes) {
    // The size test must come before the subscript, since a fully consumed path has no next index.
    // For the path (KSDockListIndex, 2) with nothing consumed, the dock continues from position 1,
    // and this folder is then put in front of the nodes it returns.
    if (_dock && consumedIndexes < path.size() && path[consumedIndexes] == KSDockListIndex) {
        auto nodes = _dock->nodesAlongIndexPathConsumedIndexes(path, consumedIndexes + 1);
        nodes.insert(nodes.begin(), sharedFromThis<KSRootFolderWithDock>());
        return nodes;
    }
    return KSRootFolder::nodesAlongIndexPathConsumedIndexes(path, consumedIndexes);
}

KSNodeIdentifierSet KSRootFolderWithDock::_identifiersToReport(
    const KSNodeIdentifierSet& identifiers,
    const std::function<bool(const KSNodeIdentifier&)>& heldElsewhere) const {
    KSNodeIdentifierSet reported;
    // Without observers the lookups would be wasted, so the result is empty; an empty set
    // therefore does not prove that every identifier is held elsewhere.
    if (nodeObservers().count() == 0) {
        return reported;
    }
    for (const auto& identifier : identifiers) {
        if (!heldElsewhere(identifier)) {
            reported.insert(identifier);
        }
    }
    return reported;
}

bool KSRootFolderWithDock::_dockContainsNodeIdentifier(const KSNodeIdentifier& identifier) const {
    return _dock && _dock->containsNodeIdentifier(identifier);
}

KSNodeIdentifierSet
KSRootFolderWithDock::_identifiersNotInDock(const KSNodeIdentifierSet& identifiers) const {
    // Used for changes in the pages. If an icon is put in the dock before it leaves its page, the
    // dock's addition is dropped because the pages hold it, and the pages' removal is dropped
    // because the dock holds it, so observers see no change.
    return _identifiersToReport(identifiers,
                                [this](const auto& id) { return _dockContainsNodeIdentifier(id); });
}

KSNodeIdentifierSet
KSRootFolderWithDock::_identifiersNotInPages(const KSNodeIdentifierSet& identifiers) const {
    return _identifiersToReport(identifiers,
                                [this](const auto& id) { return _pagesContainNodeIdentifier(id); });
}

void KSRootFolderWithDock::listDidAddContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                                              const KSNodeIdentifierSet& identifiers) {
    // The base class is called even when the filter leaves nothing, so it must cope with an empty
    // set.
    KSRootFolder::listDidAddContainedNodeIdentifiers(list, _identifiersNotInDock(identifiers));
}

void KSRootFolderWithDock::listDidRemoveContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                                                 const KSNodeIdentifierSet& identifiers) {
    KSRootFolder::listDidRemoveContainedNodeIdentifiers(list, _identifiersNotInDock(identifiers));
}

void KSRootFolderWithDock::nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                                              const KSNodeIdentifierSet& identifiers) {
    if (node == _dock) {
        // Given {a, b} with a already on a page, observers hear of b alone. Reports from a node
        // other than the current dock are ignored.
        _notifyNodeObserversDidAdd(_identifiersNotInPages(identifiers));
    }
}

void KSRootFolderWithDock::nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                                                 const KSNodeIdentifierSet& identifiers) {
    // The pages are asked at the time of the report, so an identifier that is still on a page is
    // not announced as gone.
    if (node == _dock) {
        _notifyNodeObserversDidRemove(_identifiersNotInPages(identifiers));
    }
}
