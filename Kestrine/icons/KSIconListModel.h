#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "icons/KSIcon.h"
#include "icons/KSIconIndexMutableList.h"
#include "icons/KSIconIndexMutableListObserver.h"
#include "icons/KSIconIndexNode.h"
#include "icons/KSIconListModelObserver.h"
#include "icons/KSTreeNode.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KSFolder;

// One ordered list of icons with a fixed capacity: a page of the root folder,
// a page of a folder, or the dock. A removal leaves a hole (the shared empty
// placeholder) until the list is compacted, so that the other icons keep
// their places; an insertion cascades the icons after it towards the end and
// hands back the one that no longer fits. It tells list observers what
// changed icon by icon and node observers which identifiers came or went.
// Made by its folder. Main thread only.
class KSIconListModel : public Object,
                        public KSTreeNode,
                        public KSIconIndexNode,
                        public KSIconIndexMutableListObserver {
public:
    // A list of its folder's (held weakly) with room for `maxIconCount` icons.
    static std::shared_ptr<KSIconListModel> withFolderMaxIconCount(std::weak_ptr<KSFolder> folder,
                                                                   std::size_t maxIconCount);

    // Slots, holes included.
    std::size_t numberOfIcons() const { return _icons->count(); }
    std::size_t maxNumberOfIcons() const { return _maxIconCount; }
    std::vector<std::shared_ptr<KSIcon>> icons() const;
    std::shared_ptr<KSFolder> folder() const { return _folder.lock(); }
    // The icon in the slot; nullptr beyond the end and for a hole.
    std::shared_ptr<KSIcon> iconAtIndex(std::size_t index) const;
    // The same, with a hole read as the empty placeholder.
    std::shared_ptr<KSIcon> _iconAtIndex(std::size_t index) const;
    // The first slot holding that very icon, KSNotFound when none does.
    std::size_t indexForIcon(const KSIcon* icon) const;
    bool containsIcon(const KSIcon* icon) const { return indexForIcon(icon) != KSNotFound; }
    std::size_t indexForLeafIconWithIdentifier(std::string_view leafIdentifier) const;
    bool containsLeafIconWithIdentifier(std::string_view leafIdentifier) const {
        return indexForLeafIconWithIdentifier(leafIdentifier) != KSNotFound;
    }
    // The first slot holding a placeholder, else the end of the list; either
    // only while it is below the capacity, else KSNotFound.
    std::size_t firstFreeSlotIndex() const { return firstFreeSlotIndexForType(0); }
    // The type (0 or 1) does not change the answer.
    std::size_t firstFreeSlotIndexForType(int type) const;
    bool isFull() const { return firstFreeSlotIndex() == KSNotFound; }
    // Every slot is a hole (a list without slots is empty).
    bool isEmpty() const;
    // The list has holes.
    bool needsCompacting() const;
    // The icons of the list matching `predicate`, and those inside its folder icons' folders.
    KSIconSet iconsMatching(const std::function<bool(const KSIcon&)>& predicate) const;
    template <class T> KSIconSet iconsOfClass() const {
        return iconsMatching([](const KSIcon& icon) { return icon.isKindOf<T>(); });
    }
    // The list's own changes, or those of a folder inside it.
    bool isIconStateDirty() const;
    void markIconStateClean();
    // Calls `block` with every slot (icon, index, stop flag) until it sets the stop flag.
    void enumerateIconsUsingBlock(
        const std::function<void(const std::shared_ptr<KSIcon>&, std::size_t, bool&)>& block) const;
    // The same for the folder icons alone.
    void enumerateFolderIconsUsingBlock(
        const std::function<void(const std::shared_ptr<KSIcon>&, std::size_t, bool&)>& block) const;
    // "<KSIconListModel: 0x...; 3 icons; folder = ...>".
    std::string description() const override;

    // The tree: the slots are the children; the parent is the folder's icon, or the folder.
    std::vector<std::shared_ptr<KSTreeNode>> children() const override;
    std::shared_ptr<KSTreeNode> parent() const override;
    // A list is its own identifier.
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

    // Whether the list takes this kind of icon; every kind in the base.
    virtual bool allowsAddingIcon(const KSIcon& icon) const;
    bool addIcon(const std::shared_ptr<KSIcon>& icon) { return addIconAsDirty(icon, true); }
    // Appends the icon; false for a refused icon (logged) and for a full list.
    bool addIconAsDirty(const std::shared_ptr<KSIcon>& icon, bool dirty);
    // Puts the icon in slot `index` and answers the icon it displaced (none
    // for a hole). At or beyond the end the icon is appended and `index`
    // becomes its slot; at or beyond the capacity nothing is placed and
    // `index` becomes KSNotFound.
    std::shared_ptr<KSIcon> placeIconAtIndex(const std::shared_ptr<KSIcon>& icon, std::size_t& index);
    // Inserts the icon at `index`, each displaced icon moving one slot on
    // until a hole takes one. Answers the icon pushed out of a full list
    // (the new icon itself when the index is beyond the capacity), which the
    // caller must place elsewhere. `index` is rewritten only when the icon
    // was appended at the end.
    std::shared_ptr<KSIcon> insertIconAtIndex(const std::shared_ptr<KSIcon>& icon, std::size_t& index);
    // Leaves a hole in the slot; the other icons keep their places. Nothing
    // for an index beyond the slots or a slot that is already a hole.
    void removeIconAtIndex(std::size_t index);
    void removeIcon(const KSIcon* icon);
    // Closes every hole; answers the first hole's index, KSNotFound when there was none.
    std::size_t compactIcons();
    // Reorders the slots; nobody is told and the list does not count as changed.
    void sortUsingComparator(const std::function<bool(const std::shared_ptr<KSIcon>&,
                                                      const std::shared_ptr<KSIcon>&)>& comparator);
    // Has every icon that caches its image for the location draw it now.
    void warmUpIconImagesForLocation(KSIconLocation location);

    // Observers are held weakly, each once; none is a programming error.
    void addListObserver(const std::shared_ptr<KSIconListModelObserver>& observer);
    void removeListObserver(const KSIconListModelObserver* observer);

    // From the index of the icons.
    void listDidAddContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                            const KSNodeIdentifierSet& identifiers) override;
    void listDidRemoveContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                               const KSNodeIdentifierSet& identifiers) override;

protected:
    KSIconListModel(std::weak_ptr<KSFolder> folder, std::size_t maxIconCount);
    // Ties a new list to its index; every maker of a list (subclasses too) passes it through here.
    template <class T> static std::shared_ptr<T> _finishCreating(std::shared_ptr<T> list) {
        const std::shared_ptr<KSIconListModel> base = list;
        base->_icons->setObserver(base);
        return list;
    }

private:
    std::shared_ptr<KSIcon> iconOfNode(const KSIconIndexMutableList::Node& node) const;
    // Tells the list observers, after the slot has changed.
    template <class Method, class... Arguments>
    void _notifyListObservers(Method method, const Arguments&... arguments);
    void setIconParentToSelf(KSIcon& icon);

    std::shared_ptr<KSIconIndexMutableList> _icons = std::make_shared<KSIconIndexMutableList>();
    std::size_t _maxIconCount;
    ObserverList<KSIconIndexNodeObserver> _nodeObservers;
    ObserverList<KSIconListModelObserver> _listObservers;
    bool _iconStateIsDirty = false;
    std::weak_ptr<KSFolder> _folder;
};
