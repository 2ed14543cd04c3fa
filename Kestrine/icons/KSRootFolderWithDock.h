#pragma once

#include "icons/KSIconIndexNodeObserver.h"
#include "icons/KSRootFolder.h"

#include <functional>
#include <memory>
#include <string_view>

// The root folder with the dock: one more list outside the pages, addressed
// as list KSDockListIndex. Node observers hear of an identifier when it first
// enters the root folder and when it leaves it entirely, whether it moves
// between the pages and the dock or not.
class KSRootFolderWithDock final : public KSRootFolder, public KSIconIndexNodeObserver {
public:
    static std::shared_ptr<KSRootFolderWithDock>
    withMaxListCountMaxIconCountInLists(std::size_t maxListCount, std::size_t maxIconCountInLists);

    bool supportsDock() const override { return true; }
    std::shared_ptr<KSIconListModel> dock() const override { return _dock; }
    // Node observers are not told about the identifiers that change with the dock.
    void setDock(const std::shared_ptr<KSIconListModel>& dock) override;

    std::shared_ptr<KSIconListModel> listAtIndex(std::size_t index) const override;
    std::size_t indexOfList(const KSIconListModel* list) const override;
    // The dock first, then the pages.
    std::shared_ptr<KSIconListModel> listContainingIcon(const KSIcon* icon) const override;
    std::shared_ptr<KSIconListModel>
    listContainingLeafIconWithIdentifier(std::string_view leafIdentifier) const override;
    // Never removes the dock.
    void removeEmptyList(const std::shared_ptr<KSIconListModel>& list) override;
    bool isIconStateDirty() const override;
    void markIconStateClean() override;
    KSIconSet iconsMatching(const std::function<bool(const KSIcon&)>& predicate) const override;
    // The pages as a folder sorts them, then the dock's slots in place.
    void sort() override;
    // The pages, then the dock's slots with the paths (KSDockListIndex, index).
    void enumerateAllIconsUsingBlock(const IconBlock& block) const override;

    bool containsNodeIdentifier(const KSNodeIdentifier& identifier) const override;
    KSNodeIdentifierSet containedNodeIdentifiers() const override;
    KSIndexPathSet
    indexPathsForContainedNodeIdentifierPrefixPath(const KSNodeIdentifier& identifier,
                                                   const KSIndexPath& prefixPath) const override;
    std::vector<std::shared_ptr<KSIconIndexNode>>
    nodesAlongIndexPathConsumedIndexes(const KSIndexPath& path, std::size_t consumedIndexes) override;

    // From the pages' index: passed on when the dock does not hold them.
    void listDidAddContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                            const KSNodeIdentifierSet& identifiers) override;
    void listDidRemoveContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                               const KSNodeIdentifierSet& identifiers) override;
    // From the dock: passed on when the pages do not hold them.
    void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                            const KSNodeIdentifierSet& identifiers) override;
    void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                               const KSNodeIdentifierSet& identifiers) override;

private:
    using KSRootFolder::KSRootFolder;

    // The identifiers not held elsewhere in the root folder; none when nobody listens.
    KSNodeIdentifierSet
    _identifiersToReport(const KSNodeIdentifierSet& identifiers,
                         const std::function<bool(const KSNodeIdentifier&)>& heldElsewhere) const;
    bool _pagesContainNodeIdentifier(const KSNodeIdentifier& identifier) const;
    bool _dockContainsNodeIdentifier(const KSNodeIdentifier& identifier) const;
    KSNodeIdentifierSet _identifiersNotInDock(const KSNodeIdentifierSet& identifiers) const;
    KSNodeIdentifierSet _identifiersNotInPages(const KSNodeIdentifierSet& identifiers) const;

    std::shared_ptr<KSIconListModel> _dock;
};
