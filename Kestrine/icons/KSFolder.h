#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "icons/KSFolderObserver.h"
#include "icons/KSIcon.h"
#include "icons/KSIconIndexMutableList.h"
#include "icons/KSIconIndexMutableListObserver.h"
#include "icons/KSIconIndexNode.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconListModelObserver.h"
#include "icons/KSTreeNode.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class KSFolderIcon;

// Identifiers of the change batches of folders.
inline constexpr const char* KSInsertIconCoalesceID = "KSInsertIconCoalesceID";
inline constexpr const char* KSCompactIconsCoalesceID = "KSCompactIconsCoalesceID";
inline constexpr const char* KSResettingIconsCoalesceID = "KSResettingIconsCoalesceID";
inline constexpr const char* KSGrabbedIconCoalesceID = "KSGrabbedIconCoalesceID";
inline constexpr const char* KSIconIntoFolderCoalesceID = "KSIconIntoFolderCoalesceID";
inline constexpr const char* KSUninstallIconCoalesceID = "KSUninstallIconCoalesceID";

// An ordered set of icon lists (pages) with a name and limits on the number
// of lists and of icons per list, moving icons through its pages by icon
// index path. It tells folder observers when lists come and go, node
// observers when identifiers appear or disappear below it, and its folder
// icon which icons it gained, lost or replaced, possibly gathered into change
// batches. A new folder has one empty list. Main thread only.
class KSFolder : public Object,
                 public KSTreeNode,
                 public KSIconIndexNode,
                 public KSIconIndexMutableListObserver,
                 public KSIconListModelObserver {
public:
    // Makes the lists of a folder (the folder, held weakly; the capacity).
    using KSIconListModelClass =
        std::function<std::shared_ptr<KSIconListModel>(std::weak_ptr<KSFolder>, std::size_t)>;
    using IconBlock = std::function<void(const std::shared_ptr<KSIcon>&, const KSIndexPath&, bool&)>;

    static std::shared_ptr<KSFolder> withMaxListCountMaxIconCountInLists(std::size_t maxListCount,
                                                                         std::size_t maxIconCountInLists);

    // Lists.
    virtual KSIconListModelClass listModelClass() const;
    std::vector<std::shared_ptr<KSIconListModel>> lists() const;
    std::size_t listCount() const { return _lists->count(); }
    std::size_t maxListCount() const { return _maxListCount; }
    std::size_t maxIconCountInLists() const { return _maxIconCountInLists; }
    // nullptr beyond the lists.
    virtual std::shared_ptr<KSIconListModel> listAtIndex(std::size_t index) const;
    // KSNotFound for a list not in the folder.
    virtual std::size_t indexOfList(const KSIconListModel* list) const;
    std::shared_ptr<KSIconListModel> addEmptyList();
    // A new list of the folder's kind, holding `icon` when one is given; not yet in the folder.
    std::shared_ptr<KSIconListModel> _createNewListWithIcon(const std::shared_ptr<KSIcon>& icon);
    void setLists(const std::vector<std::shared_ptr<KSIconListModel>>& lists);
    // Removes the list, empty or not.
    virtual void removeEmptyList(const std::shared_ptr<KSIconListModel>& list);
    // Removes every list: the folder is left with none until something is added.
    void purgeLists();
    // A folder whose icon lands in (or leaves) one of this folder's lists.
    void didAddFolder(const std::shared_ptr<KSFolder>& folder);
    void didRemoveFolder(const std::shared_ptr<KSFolder>& folder);
    // Held weakly, each once; none is ignored.
    void addFolderObserver(const std::shared_ptr<KSFolderObserver>& observer);
    void removeFolderObserver(const KSFolderObserver* observer);

    // Queries.
    bool isEmpty() const;
    bool isFull() const;
    virtual bool shouldRemoveWhenEmpty() const { return true; }
    virtual bool canRemoveIcons() const { return true; }
    virtual bool canEditDisplayName() const { return true; }
    virtual bool isRootFolder() const { return false; }
    // The icons matching `predicate` in every list, folders inside included.
    virtual KSIconSet iconsMatching(const std::function<bool(const KSIcon&)>& predicate) const;
    template <class T> KSIconSet iconsOfClass() const {
        return iconsMatching([](const KSIcon& icon) { return icon.isKindOf<T>(); });
    }
    KSIconSet allIcons() const;
    KSIconSet leafIcons() const;
    KSIconSet folderIcons() const;
    KSIconSet visibleIcons() const { return allIcons(); }
    // Every slot of every list in order, holes and placeholders included.
    std::vector<std::shared_ptr<KSIcon>> orderedIcons() const;
    virtual std::shared_ptr<KSIconListModel> listContainingIcon(const KSIcon* icon) const;
    virtual std::shared_ptr<KSIconListModel>
    listContainingLeafIconWithIdentifier(std::string_view leafIdentifier) const;
    // The lowest path at which the identifier occurs below the folder.
    std::optional<KSIndexPath> indexPathForNodeIdentifier(const KSNodeIdentifier& identifier) const;
    std::optional<KSIndexPath> indexPathForIcon(const KSIcon& icon) const;
    // Failing the icon itself: the grabbed-icon placeholder when it stands for
    // the icon, else the icon's per-icon placeholder.
    std::optional<KSIndexPath> indexPathForIconIncludingPlaceholders(const KSIcon& icon,
                                                                     bool includingPlaceholders) const;
    // The icon the path names, nullptr when it names none.
    std::shared_ptr<KSIcon> iconAtIndexPath(const KSIndexPath& path);
    // The folder holding the icon that `path` names, with the path relative to
    // that folder in `relativePath`; nullptr for an empty path or a path
    // through an icon that is not a folder icon.
    std::shared_ptr<KSFolder> folderContainingIndexPathRelativeIndexPath(const KSIndexPath& path,
                                                                         KSIndexPath& relativePath);
    // The first free slot, from list 1 when avoiding the first list; a page
    // still to be made while below the list limit; failing those, when
    // avoiding the first list, list 0's free slot (KSNotFound when it is full).
    std::optional<KSIndexPath> indexPathForFirstFreeSlotAvoidingFirstList(bool avoidFirstList) const;
    bool canAddIcon() const { return indexPathForFirstFreeSlotAvoidingFirstList(false).has_value(); }
    // Every slot of every list in order with its (list, icon) path.
    virtual void enumerateAllIconsUsingBlock(const IconBlock& block) const;
    virtual bool isIconStateDirty() const;
    virtual void markIconStateClean();
    // "<KSFolder: 0x..., name>".
    std::string description() const override;

    // Changes by index path. `path` is rewritten to where the work was done.
    // The icon that was displaced.
    std::shared_ptr<KSIcon> placeIconAtIndexPath(const std::shared_ptr<KSIcon>& icon, KSIndexPath& path);
    // The icon pushed out of the list, for the caller to place.
    std::shared_ptr<KSIcon> insertIconAtIndexPath(const std::shared_ptr<KSIcon>& icon, KSIndexPath& path);
    // Leaves a hole; nothing when the list does not exist.
    void removeIconAtIndexPath(const KSIndexPath& path);
    // Puts the icon in the first free slot and answers where it went; none when there is no room.
    std::optional<KSIndexPath> addIcon(const std::shared_ptr<KSIcon>& icon);
    // Inserts at the path, the icons pushed out of each full list flowing
    // into the next. An icon pushed out of the last list goes to a new list,
    // even when the folder is at its list limit (that is logged): no icon is
    // ever dropped. Answers the icon that went to the new list, or none.
    std::shared_ptr<KSIcon> performCascadingIconInsertionIndexPath(const std::shared_ptr<KSIcon>& icon,
                                                                   const KSIndexPath& path);
    std::shared_ptr<KSIcon>
    performCascadingIconInsertionListIndexIconIndex(const std::shared_ptr<KSIcon>& icon,
                                                    std::size_t listIndex, std::size_t iconIndex);

    // Naming.
    const std::optional<std::string>& displayName() const { return _displayName; }
    // Marks the name changed, drops the default name and has the folder icon update its label.
    void setDisplayName(std::string displayName);
    // The localization key of a name given by default, or none.
    const std::optional<std::string>& defaultDisplayName() const { return _defaultDisplayName; }
    void setDefaultDisplayName(std::optional<std::string> defaultDisplayName);
    bool isOpen() const { return _open; }
    void setOpen(bool open) { _open = open; }
    bool isCancelable() const { return _cancelable; }
    void setCancelable(bool cancelable) { _cancelable = cancelable; }
    std::shared_ptr<KSFolderIcon> icon() const { return _icon.lock(); }
    void setIcon(std::weak_ptr<KSFolderIcon> icon) { _icon = std::move(icon); }
    std::shared_ptr<KSFolder> parentFolder() const { return _parentFolder.lock(); }

    // Maintenance.
    // Removes the empty lists (a root folder keeps its first page; a folder
    // left with none gets one empty list); answers whether the count changed.
    bool compactLists();
    // Closes the holes of every list, then compacts the lists.
    void compactIconsAndLists();
    // Lays the icons out again in name order, folders sorted inside; the
    // holes go, and a folder with nothing in it keeps one empty list.
    virtual void sort();

    // Change batches: while one is open, the folder icon is told nothing;
    // when the last closes it hears everything gathered at once. Batches
    // nest and may overlap, counted per identifier.
    void startCoalescingContentChangesWithRequestID(const std::string& requestID);
    void stopCoalescingContentChangesForRequestID(const std::string& requestID) {
        stopCoalescingContentChangesForRequestIDForceReload(requestID, false);
    }
    // With force reload the folder icon hears what was gathered even while other batches stay open.
    void stopCoalescingContentChangesForRequestIDForceReload(const std::string& requestID, bool forceReload);
    bool _isCoalescingContentChanges() const { return !_coalesceChangesRequests.empty(); }

    // The tree: a folder's children are its lists, its parent its icon's parent.
    std::vector<std::shared_ptr<KSTreeNode>> children() const override;
    std::shared_ptr<KSTreeNode> parent() const override;
    // The folder icon, or the folder itself when it has none.
    KSNodeIdentifier nodeIdentifier() const override;
    bool containsNodeIdentifier(const KSNodeIdentifier& identifier) const override;
    KSNodeIdentifierSet containedNodeIdentifiers() const override;
    KSIndexPathSet
    indexPathsForContainedNodeIdentifierPrefixPath(const KSNodeIdentifier& identifier,
                                                   const KSIndexPath& prefixPath) const override;
    std::vector<std::shared_ptr<KSIconIndexNode>>
    nodesAlongIndexPathConsumedIndexes(const KSIndexPath& path, std::size_t consumedIndexes) override;
    void addNodeObserver(const std::shared_ptr<KSIconIndexNodeObserver>& observer) override;
    void removeNodeObserver(const KSIconIndexNodeObserver* observer) override;
    std::string nodeDescriptionWithPrefix(const std::string& prefix) const override;

    // From the index of the lists.
    void listDidAddContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                            const KSNodeIdentifierSet& identifiers) override;
    void listDidRemoveContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                               const KSNodeIdentifierSet& identifiers) override;
    // From the lists.
    void iconListDidAddIcon(KSIconListModel& list, const std::shared_ptr<KSIcon>& icon) override;
    void iconListDidReplaceIconWithIcon(KSIconListModel& list, const std::shared_ptr<KSIcon>& oldIcon,
                                        const std::shared_ptr<KSIcon>& newIcon) override;
    void iconListDidRemoveIcon(KSIconListModel& list, const std::shared_ptr<KSIcon>& icon) override;

protected:
    KSFolder(std::size_t maxListCount, std::size_t maxIconCountInLists);
    // Ties a new folder to its index and gives it its first list; every maker
    // of a folder (subclasses too) passes it through here.
    template <class T> static std::shared_ptr<T> _finishCreating(std::shared_ptr<T> folder) {
        const std::shared_ptr<KSFolder> base = folder;
        base->_lists->setObserver(base);
        base->addEmptyList();
        return folder;
    }

    // The lists compaction may remove.
    virtual std::vector<std::shared_ptr<KSIconListModel>> _listsForCompaction() const { return lists(); }
    // Puts a list at `index` without telling the folder observers.
    void _insertListAtIndex(const std::shared_ptr<KSIconListModel>& list, std::size_t index);
    // Sorts the pages (the dock has its own order).
    void _sortLists();
    bool _isOwnListIndex(const KSIconIndexMutableList& list) const { return &list == _lists.get(); }
    const ObserverList<KSIconIndexNodeObserver>& nodeObservers() const { return _nodeObservers; }
    // The folders of the folder icons in `list`, for didAddFolder and didRemoveFolder.
    static std::vector<std::shared_ptr<KSFolder>> foldersOfFolderIconsInList(const KSIconListModel& list);
    // Tells the node observers about identifiers at or below the folder; an empty set is not sent.
    void _notifyNodeObserversDidAdd(const KSNodeIdentifierSet& identifiers);
    void _notifyNodeObserversDidRemove(const KSNodeIdentifierSet& identifiers);

private:
    // Place and insert by path share everything but the list operation.
    using ListOperation = std::shared_ptr<KSIcon> (KSIconListModel::*)(const std::shared_ptr<KSIcon>&,
                                                                       std::size_t&);
    using FolderOperation = std::shared_ptr<KSIcon> (KSFolder::*)(const std::shared_ptr<KSIcon>&,
                                                                  KSIndexPath&);
    std::shared_ptr<KSIcon> _performAtIndexPath(const std::shared_ptr<KSIcon>& icon, KSIndexPath& path,
                                                ListOperation listOperation, FolderOperation folderOperation);
    void _assertIsNotOwnIcon(const KSIcon& icon) const;
    bool _compactLists();
    void _noteIconAdded(const std::shared_ptr<KSIcon>& icon);
    void _noteIconRemoved(const std::shared_ptr<KSIcon>& icon);

    std::optional<std::string> _displayName;
    std::optional<std::string> _defaultDisplayName;
    bool _displayNameDirty = false;
    bool _open = false;
    std::weak_ptr<KSFolderIcon> _icon;
    bool _cancelable = false;
    std::optional<KSIconSet> _addedIcons;
    std::optional<KSIconSet> _removedIcons;
    std::map<std::string, std::size_t> _coalesceChangesRequests;
    std::size_t _maxListCount;
    std::size_t _maxIconCountInLists;
    ObserverList<KSIconIndexNodeObserver> _nodeObservers;
    ObserverList<KSFolderObserver> _folderObservers;
    std::shared_ptr<KSIconIndexMutableList> _lists = std::make_shared<KSIconIndexMutableList>();
    std::weak_ptr<KSFolder> _parentFolder;

    friend class KSFolderTestApi;
    void _addList(const std::shared_ptr<KSIconListModel>& list);
    void _removeLists(const std::vector<std::shared_ptr<KSIconListModel>>& lists);
};
