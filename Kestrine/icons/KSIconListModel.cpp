/*
 * Keeps a bounded run of icon slots in an index list. Adding, placing and removing follow one
 * order: change the slot, set the parents of the icons involved, then tell the list observers.
 * Insertion is built from repeated placement, and most lookups work on a snapshot of the slots.
 * The index list reports gained and lost identifiers back to the model, which passes them on to
 * its node observers. Parents and identifiers are made from the model's own shared pointer, so it
 * must be owned by one before it is used.
 */
#include "icons/KSIconListModel.h"

#include "base/KSLog.h"
#include "foundation/LogFormat.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSPlaceholderIcon.h"

#include <algorithm>

namespace {

constexpr const char* kInsertIconCoalesceID = "KSInsertIconCoalesceID";

} // namespace

// The list is passed on only once a shared pointer owns it, because the index list is given that
// pointer as its observer; the constructor could not do this.
std::shared_ptr<KSIconListModel> KSIconListModel::withFolderMaxIconCount(std::weak_ptr<KSFolder> folder,
                                                                         std::size_t maxIconCount) {
    return _finishCreating(
        std::shared_ptr<KSIconListModel>(new KSIconListModel(std::move(folder), maxIconCount)));
}

KSIconListModel::KSIconListModel(std::weak_ptr<KSFolder> folder, std::size_t maxIconCount)
    : _maxIconCount(maxIconCount), _folder(std::move(folder)) {}

std::shared_ptr<KSIcon> KSIconListModel::iconOfNode(const KSIconIndexMutableList::Node& node) const {
    // Only icons are put into the list.
    return std::static_pointer_cast<KSIcon>(node);
}

// Builds a new vector that shares ownership of the icons, so a caller can go through it while the
// list itself changes.
std::vector<std::shared_ptr<KSIcon>> KSIconListModel::icons() const {
    std::vector<std::shared_ptr<KSIcon>> icons;
    for (const auto& node : *_icons) {
        icons.push_back(iconOfNode(node));
    }
    return icons;
}

std::shared_ptr<KSIcon> KSIconListModel::_iconAtIndex(std::size_t index) const {
    return index < _icons->count() ? iconOfNode(_icons->nodeAtIndex(index)) : nullptr;
}

std::shared_ptr<KSIcon> KSIconListModel::iconAtIndex(std::size_t index) const {
    std::shared_ptr<KSIcon> icon = _iconAtIndex(index);
    return icon && icon->isEmptyPlaceholder() ? nullptr : icon;
}

// Compares addresses, not isEqual, so an equal but distinct icon is not found. Given the shared
// empty placeholder, it finds the first hole, which compactIcons relies on.
std::size_t KSIconListModel::indexForIcon(const KSIcon* icon) const {
    const std::vector<std::shared_ptr<KSIcon>> slots = icons();
    const auto position =
        std::ranges::find_if(slots, [icon](const auto& slot) { return slot.get() == icon; });
    return position == slots.end() ? KSNotFound : static_cast<std::size_t>(position - slots.begin());
}

std::size_t KSIconListModel::indexForLeafIconWithIdentifier(std::string_view leafIdentifier) const {
    const std::vector<std::shared_ptr<KSIcon>> slots = icons();
    const auto position = std::ranges::find_if(slots, [leafIdentifier](const auto& slot) {
        return slot->isLeafIcon() && slot->leafIdentifier() == leafIdentifier;
    });
    return position == slots.end() ? KSNotFound : static_cast<std::size_t>(position - slots.begin());
}

// With no placeholder the search stops at the end, whose index equals the slot count. At capacity
// 4, three icons give 3, the slot an append would fill; four icons give 4, which is not below the
// capacity, so the answer is KSNotFound.
std::size_t KSIconListModel::firstFreeSlotIndexForType(int) const {
    const std::vector<std::shared_ptr<KSIcon>> slots = icons();
    const auto position = std::ranges::find_if(slots, [](const auto& slot) { return slot->isPlaceholder(); });
    const auto index = static_cast<std::size_t>(position - slots.begin());
    return index < _maxIconCount ? index : KSNotFound;
}

bool KSIconListModel::isEmpty() const {
    return std::ranges::all_of(*_icons,
                               [this](const auto& node) { return iconOfNode(node)->isEmptyPlaceholder(); });
}

// Removal puts the one shared placeholder into the slot, so looking up its identifier is enough to
// detect a hole.
bool KSIconListModel::needsCompacting() const {
    return _icons->containsNodeIdentifier(KSPlaceholderIcon::emptyPlaceholder()->nodeIdentifier());
}

// A folder icon is tested itself and its folder is searched as well, whether or not the icon
// matched. The folder's matches are merged into the same set.
KSIconSet KSIconListModel::iconsMatching(const std::function<bool(const KSIcon&)>& predicate) const {
    KSIconSet matching;
    for (const auto& icon : icons()) {
        if (predicate(*icon)) {
            matching.insert(icon);
        }
        if (auto folder = icon->folder()) {
            matching.merge(folder->iconsMatching(predicate));
        }
    }
    return matching;
}

bool KSIconListModel::isIconStateDirty() const {
    if (_iconStateIsDirty) {
        return true;
    }
    return std::ranges::any_of(icons(), [](const auto& icon) {
        auto folder = icon->folder();
        return folder && folder->isIconStateDirty();
    });
}

// Cleans the folders inside as well, since isIconStateDirty would otherwise go on answering true
// for them.
void KSIconListModel::markIconStateClean() {
    _iconStateIsDirty = false;
    for (const auto& icon : icons()) {
        if (auto folder = icon->folder()) {
            folder->markIconStateClean();
        }
    }
}

void KSIconListModel::enumerateIconsUsingBlock(
    const std::function<void(const std::shared_ptr<KSIcon>&, std::size_t, bool&)>& block) const {
    _icons->enumerateNodesUsingBlock(
        [&](const auto& node, std::size_t index, bool& stop) { block(iconOfNode(node), index, stop); });
}

// The index handed to the block is the slot in the whole list, not a count of folder icons: folder
// icons in slots 1 and 3 arrive as 1 and 3.
void KSIconListModel::enumerateFolderIconsUsingBlock(
    const std::function<void(const std::shared_ptr<KSIcon>&, std::size_t, bool&)>& block) const {
    enumerateIconsUsingBlock([&](const auto& icon, std::size_t index, bool& stop) {
        if (icon->isFolderIcon()) {
            block(icon, index, stop);
        }
    });
}

std::string KSIconListModel::description() const {
    const auto folder = this->folder();
    return LogFormat::format("<%@: %p; %ld icons; folder = %@>",
                             {className(), this, numberOfIcons(), folder});
}

std::vector<std::shared_ptr<KSTreeNode>> KSIconListModel::children() const {
    const std::vector<std::shared_ptr<KSIcon>> slots = icons();
    return {slots.begin(), slots.end()};
}

// The folder is held weakly, so a list that has outlived it has no parent.
std::shared_ptr<KSTreeNode> KSIconListModel::parent() const {
    auto folder = this->folder();
    if (!folder) {
        return nullptr;
    }
    if (auto icon = folder->icon()) {
        return icon;
    }
    return folder;
}

KSNodeIdentifier KSIconListModel::nodeIdentifier() const {
    return KSNodeIdentifier(shared_from_this());
}

bool KSIconListModel::containsNodeIdentifier(const KSNodeIdentifier& identifier) const {
    return identifier == nodeIdentifier() || _icons->containsNodeIdentifier(identifier);
}

// Adds the list's own identifier to those from the index, in keeping with containsNodeIdentifier,
// which answers true for it too.
KSNodeIdentifierSet KSIconListModel::containedNodeIdentifiers() const {
    KSNodeIdentifierSet identifiers = _icons->containedNodeIdentifiers();
    identifiers.insert(nodeIdentifier());
    return identifiers;
}

KSIndexPathSet
KSIconListModel::indexPathsForContainedNodeIdentifierPrefixPath(const KSNodeIdentifier& identifier,
                                                                const KSIndexPath& prefixPath) const {
    // The list itself sits exactly at the prefix path, so no slot index is added.
    if (identifier == nodeIdentifier()) {
        return {prefixPath};
    }
    return _icons->indexPathsForContainedNodeIdentifierPrefixPath(identifier, prefixPath);
}

std::vector<std::shared_ptr<KSIconIndexNode>>
KSIconListModel::nodesAlongIndexPathConsumedIndexes(const KSIndexPath& path, std::size_t consumedIndexes) {
    auto nodes = _icons->nodesAlongIndexPathConsumedIndexes(path, consumedIndexes);
    // The index list knows only what lies below, so the model puts itself in front of the nodes
    // found there.
    nodes.insert(nodes.begin(), sharedFromThis<KSIconListModel>());
    return nodes;
}

void KSIconListModel::addNodeObserver(const std::shared_ptr<KSIconIndexNodeObserver>& observer) {
    KSAssertObserverGiven(observer.get(), *this);
    _nodeObservers.add(observer);
}

void KSIconListModel::removeNodeObserver(const KSIconIndexNodeObserver* observer) {
    _nodeObservers.remove(observer);
}

std::string KSIconListModel::nodeDescriptionWithPrefix(const std::string& prefix) const {
    std::string description = prefix + KSNodeIdentifierDescription(nodeIdentifier()) + "\n" +
                              _icons->indexDescriptionWithPrefix(prefix + " ");
    for (const auto& icon : icons()) {
        description += "\n" + icon->nodeDescriptionWithPrefix(prefix + "   L ");
    }
    return description;
}

bool KSIconListModel::allowsAddingIcon(const KSIcon&) const {
    return true;
}

bool KSIconListModel::addIconAsDirty(const std::shared_ptr<KSIcon>& icon, bool dirty) {
    KS_PARAMETER_ASSERT(icon != nullptr);
    if (!allowsAddingIcon(*icon)) {
        KSLogIcon().error("%s ERROR: icon of class %{public}@ cannot be added to this model: %@",
                          "KSIconListModel::addIconAsDirty", icon->className(),
                          sharedFromThis<KSIconListModel>());
        return false;
    }
    // Holes count as slots here: at capacity 4, three icons and one hole already refuse an append.
    // Filling a hole is the work of placeIconAtIndex.
    if (numberOfIcons() >= _maxIconCount) {
        return false;
    }
    _icons->addNode(icon);
    // The parent is set before the observers are told, so they see the icon already attached to
    // this list.
    setIconParentToSelf(*icon);
    _notifyListObservers(&KSIconListModelObserver::iconListDidAddIcon, icon);
    if (dirty) {
        _iconStateIsDirty = true;
    }
    return true;
}

// Chooses between replacing a slot, appending and refusing by comparing the index with the slot
// count and then the capacity. With 3 slots and capacity 5, index 1 replaces, index 4 appends and
// is rewritten to 3, and index 5 becomes KSNotFound.
std::shared_ptr<KSIcon> KSIconListModel::placeIconAtIndex(const std::shared_ptr<KSIcon>& icon,
                                                          std::size_t& index) {
    KS_PARAMETER_ASSERT(icon != nullptr);
    // Read before the slot is overwritten; the shared pointer also keeps the displaced icon alive
    // for the observers and the caller. It is null for a hole as well as beyond the end.
    std::shared_ptr<KSIcon> displaced = iconAtIndex(index);
    if (index < numberOfIcons()) {
        _icons->replaceNodeAtIndexWithNode(index, icon);
        if (displaced) {
            // The old parent is cleared before the new one is set. If an icon is placed over
            // itself, the reverse order would leave it in the list without a parent.
            displaced->setParent({});
        }
        setIconParentToSelf(*icon);
        if (!displaced) {
            _notifyListObservers(&KSIconListModelObserver::iconListDidAddIcon, icon);
        } else if (!displaced->isEqual(*icon)) {
            // Observers hear nothing when the two icons are equal, although the slot now holds the
            // new object.
            _notifyListObservers(&KSIconListModelObserver::iconListDidReplaceIconWithIcon, displaced, icon);
        }
    } else if (index < _maxIconCount) {
        index = numberOfIcons();
        _icons->addNode(icon);
        setIconParentToSelf(*icon);
        _notifyListObservers(&KSIconListModelObserver::iconListDidAddIcon, icon);
    } else {
        index = KSNotFound;
    }
    _iconStateIsDirty = true;
    return displaced;
}

// Carries one icon at a time towards the end. With capacity 4 and slots A, B, C, inserting X at 1
// puts X over B, B over C and appends C, giving A, X, B, C. With capacity 3 the same call finds no
// room for C and answers it.
std::shared_ptr<KSIcon> KSIconListModel::insertIconAtIndex(const std::shared_ptr<KSIcon>& icon,
                                                           std::size_t& index) {
    KS_PARAMETER_ASSERT(icon != nullptr);
    const auto folder = this->folder();
    if (folder) {
        // Brackets the whole cascade as one request to the folder. The start and stop calls must
        // stay paired under the same ID, so an early return between them would leave the request
        // open.
        folder->startCoalescingContentChangesWithRequestID(kInsertIconCoalesceID);
    }
    const std::size_t slotCount = numberOfIcons();
    std::shared_ptr<KSIcon> held = icon;
    std::size_t position = index;
    // Placing over a hole displaces nothing, which ends the loop and leaves the later icons where
    // they are. Only existing slots are replaced here, so slotCount stays right and position is
    // not rewritten by the call.
    while (held && position < slotCount) {
        held = placeIconAtIndex(held, position);
        ++position;
    }
    if (held && position < _maxIconCount) {
        // Tells an appended new icon from an old one pushed to the end. Only the first changes the
        // caller's index: with 3 slots and capacity 6, inserting at 5 appends at 3 and reports 3,
        // while a cascade leaves the requested index as the new icon's slot.
        const bool placingNewIcon = held == icon;
        placeIconAtIndex(held, position);
        if (placingNewIcon) {
            index = position;
        }
        held = nullptr;
    }
    if (folder) {
        folder->stopCoalescingContentChangesForRequestID(kInsertIconCoalesceID);
    }
    _iconStateIsDirty = true;
    return held;
}

void KSIconListModel::removeIconAtIndex(std::size_t index) {
    _iconStateIsDirty = true;
    // Holds the icon past its replacement in the slot, so it can still be detached and handed to
    // the observers.
    const std::shared_ptr<KSIcon> removed = iconAtIndex(index);
    if (!removed) {
        return;
    }
    const auto hole = KSPlaceholderIcon::emptyPlaceholder();
    // Replacing rather than erasing the node keeps the slot count and the indexes of the later
    // icons unchanged.
    _icons->replaceNodeAtIndexWithNode(index, hole);
    removed->setParent({});
    setIconParentToSelf(*hole);
    _notifyListObservers(&KSIconListModelObserver::iconListDidRemoveIcon, removed);
}

void KSIconListModel::removeIcon(const KSIcon* icon) {
    const std::size_t index = indexForIcon(icon);
    if (index != KSNotFound) {
        removeIconAtIndex(index);
    }
}

// The first hole's index is taken before the removal, as it could not be found afterwards. Slots
// A, hole, B become A, B and the answer is 1, the first index from which icons may have moved.
std::size_t KSIconListModel::compactIcons() {
    const auto hole = KSPlaceholderIcon::emptyPlaceholder();
    const std::size_t firstHole = indexForIcon(hole.get());
    if (firstHole == KSNotFound) {
        return KSNotFound;
    }
    _icons->removeNode(hole);
    hole->setParent({});
    _notifyListObservers(&KSIconListModelObserver::iconListDidRemoveIcon, std::shared_ptr<KSIcon>(hole));
    return firstHole;
}

void KSIconListModel::sortUsingComparator(
    const std::function<bool(const std::shared_ptr<KSIcon>&, const std::shared_ptr<KSIcon>&)>& comparator) {
    _icons->sortUsingComparator(
        [&](const auto& a, const auto& b) { return comparator(iconOfNode(a), iconOfNode(b)); });
}

// The images returned are dropped; the call is made for its effect of having the icon produce
// them. Icons that do not cache the format are skipped, since drawing them early would gain
// nothing.
void KSIconListModel::warmUpIconImagesForLocation(KSIconLocation location) {
    for (const auto& icon : icons()) {
        const int format = icon->iconFormatForLocation(location);
        if (icon->shouldCacheImageForFormat(format)) {
            icon->getIconImage(format);
        }
    }
}

void KSIconListModel::addListObserver(const std::shared_ptr<KSIconListModelObserver>& observer) {
    KSAssertObserverGiven(observer.get(), *this);
    _listObservers.add(observer);
}

void KSIconListModel::removeListObserver(const KSIconListModelObserver* observer) {
    _listObservers.remove(observer);
}

// Passes on identifiers only from this model's own index list and skips empty sets, so node
// observers are not called when nothing came. The removal counterpart below follows the same rule.
void KSIconListModel::listDidAddContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                                         const KSNodeIdentifierSet& identifiers) {
    if (&list == _icons.get() && !identifiers.empty()) {
        const std::shared_ptr<KSIconIndexNode> self = sharedFromThis<KSIconListModel>();
        _nodeObservers.notify(&KSIconIndexNodeObserver::nodeDidAddContainedNodeIdentifiers, self,
                              identifiers);
    }
}

void KSIconListModel::listDidRemoveContainedNodeIdentifiers(KSIconIndexMutableList& list,
                                                            const KSNodeIdentifierSet& identifiers) {
    if (&list == _icons.get() && !identifiers.empty()) {
        const std::shared_ptr<KSIconIndexNode> self = sharedFromThis<KSIconListModel>();
        _nodeObservers.notify(&KSIconIndexNodeObserver::nodeDidRemoveContainedNodeIdentifiers, self,
                              identifiers);
    }
}

// Takes a pointer to an observer method and calls it on the observers with this list as the first
// argument, so the argument types must fit that method after the list.
template <class Method, class... Arguments>
void KSIconListModel::_notifyListObservers(Method method, const Arguments&... arguments) {
    _listObservers.enumerate(
        [&](KSIconListModelObserver& observer) { (observer.*method)(*this, arguments...); });
}

// Needs the list to be owned by a shared pointer already, so it cannot be used from a constructor.
void KSIconListModel::setIconParentToSelf(KSIcon& icon) {
    icon.setParent(std::static_pointer_cast<KSTreeNode>(sharedFromThis<KSIconListModel>()));
}
