/*
 * Builds a folder icon's state out of the icons inside the folder: a summed badge, an averaged
 * download progress and a cached mini grid per page. Attaching registers the icon as an observer
 * of the folder, of the contained icons and of placeholder changes, and their callbacks lead into
 * the badge, progress and image updates. Progress also depends on a set of finished downloads,
 * which fills as placeholders go away and is emptied once no progress is left to show. The
 * tree-node calls go straight to the folder, whose reports are sent on with this icon as the
 * sender.
 */
#include "icons/KSFolderIcon.h"

#include "applications/KSApplicationPlaceholder.h"
#include "base/KSDeviceClass.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIconImageView.h"
#include "icons/KSFolderIconObserver.h"
#include "icons/KSIconGridImage.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSRootFolder.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::string_view kExclamationBadge = "!";

// How much a badge asks for attention: "!" least, a number by its value, a
// capped string ("12+") one more than its number.
std::int64_t badgeImportance(const Value& badge) {
    if (badge.isNumber()) {
        return badge.integerValue();
    }
    if (!badge.isString()) {
        return 0;
    }
    // Tested before the number is read; -1 puts the exclamation badge below the limit of 1 that
    // applicationIconsWithBadgesSortedByImportance applies.
    if (badge.stringValue() == kExclamationBadge) {
        return -1;
    }
    const std::int64_t value = KSIconBadgeIntegerValue(badge);
    // For "12+" the number is 12 and the result 13, so it ranks above a plain 12 and ties with a
    // plain 13. A string without a positive number gains nothing from its plus.
    return value > 0 && badge.stringValue().find('+') != std::string::npos ? value + 1 : value;
}

} // namespace

std::shared_ptr<KSFolderIcon> KSFolderIcon::withFolder(std::shared_ptr<KSFolder> folder) {
    // _attach hands out shared pointers to the icon, so it can't run in the constructor:
    // sharedFromThis needs an owner to exist first.
    return _attachToFolder(std::shared_ptr<KSFolderIcon>(new KSFolderIcon(std::move(folder))));
}

KSFolderIcon::KSFolderIcon(std::shared_ptr<KSFolder> folder) : _folder(std::move(folder)) {
    KS_PARAMETER_ASSERT(_folder != nullptr);
}

void KSFolderIcon::_attach() {
    const auto self = sharedFromThis<KSFolderIcon>();
    _folder->addNodeObserver(self);
    _folder->setIcon(self);
    _folder->addFolderObserver(self);
    // Covers the icons present now; later arrivals and departures go through
    // _adjustForIconsAddedRemoved, and the destructor unregisters from whatever is still inside.
    for (const auto& icon : _folder->allIcons()) {
        icon->addObserver(self);
    }
    // The callback holds the icon weakly. A strong capture would keep the icon alive for as long
    // as it is registered, and the destructor that unregisters it would not run.
    std::weak_ptr<KSFolderIcon> weakSelf = self;
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(KSApplicationPlaceholdersDidChangeNotification), nullptr,
        [weakSelf](const Notification& notification) {
            if (auto icon = weakSelf.lock()) {
                icon->_appPlaceholdersDidChange(notification);
            }
        });
    // Gives the icon its first values from what the folder already holds, without waiting for a
    // callback.
    _updateBadgeValue();
    _updateProgress();
}

KSFolderIcon::~KSFolderIcon() {
    // Unregistering goes by raw pointer, because no new shared pointer to the icon can be made
    // once its destructor runs.
    NotificationCenter::defaultCenter()->removeObserver(this);
    for (const auto& icon : _folder->allIcons()) {
        icon->removeObserver(this);
    }
    // The folder's weak link to this icon has expired by now; another icon it has since taken is left alone.
    if (!_folder->icon()) {
        _folder->setIcon({});
    }
    _folder->removeNodeObserver(this);
    _folder->removeFolderObserver(this);
}

std::shared_ptr<KSRootFolder> KSFolderIcon::rootFolder() const {
    // Starts at the icon's own folder, so the walk also succeeds when that folder is itself the
    // root.
    for (std::shared_ptr<KSFolder> folder = _folder; folder; folder = folder->parentFolder()) {
        if (folder->isRootFolder()) {
            return std::static_pointer_cast<KSRootFolder>(folder);
        }
    }
    return nullptr;
}

std::optional<std::string> KSFolderIcon::displayNameForLocation(KSIconLocation) const {
    return _folder->displayName();
}

std::string KSFolderIcon::description() const {
    return KSIcon::description() + " Folder: " + _folder->description();
}

std::shared_ptr<TKImage> KSFolderIcon::generateIconImage(int format) {
    if (format == iconFormatForLocation(KSIconLocation::HomeScreen)) {
        gridImages();
    }
    return nullptr;
}

bool KSFolderIcon::shouldAnimateProgress() const {
    return !_folder->isOpen();
}

void KSFolderIcon::localeChanged() {
    _updateBadgeValue();
}

void KSFolderIcon::purgeCachedImages() {
    _cachedMiniGrids.reset();
    KSIcon::purgeCachedImages();
}

void KSFolderIcon::noteContainedIconsAddedRemoved(const std::optional<KSIconSet>& added,
                                                  const std::optional<KSIconSet>& removed) {
    _adjustForIconsAddedRemoved(added.value_or(KSIconSet{}), removed.value_or(KSIconSet{}));
    // Arrivals and departures can move other icons to new cells, so the whole image is reloaded
    // instead of a single cell.
    reloadIconImage();
}

void KSFolderIcon::noteContainedIconReplacedIcon(const std::shared_ptr<KSIcon>& newIcon,
                                                 const std::shared_ptr<KSIcon>& oldIcon) {
    // Both icons must be set, as the pointers in the two sets are dereferenced.
    _adjustForIconsAddedRemoved(KSIconSet{newIcon}, KSIconSet{oldIcon});
    // The new icon must already be on a page of the folder; otherwise no page is found for it and
    // nothing is redrawn.
    _containedIconImageChanged(newIcon);
}

void KSFolderIcon::rootFolderDelegateDidChange(
    const std::shared_ptr<KSRootFolderDelegate>& previousDelegate) {
    _updateBadgeValue();
    // Badges in nested folders depend on the same delegate, so each folder icon found recomputes
    // its own badge and passes the change further down.
    _folder->enumerateAllIconsUsingBlock([&](const std::shared_ptr<KSIcon>& icon, const KSIndexPath&, bool&) {
        if (auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(icon)) {
            folderIcon->rootFolderDelegateDidChange(previousDelegate);
        }
    });
}

bool KSFolderIcon::_allowsBadgingForIcon(const KSIcon& icon) const {
    const auto root = rootFolder();
    const auto delegate = root ? root->delegate() : nullptr;
    return !delegate || delegate->rootFolderShouldAllowBadgingForIcon(*root, icon);
}

// Recomputes the badge from scratch, so it doesn't matter which icon changed. Badges 3 and "12+"
// give the sum 15 and a plus, shown as the text for 15 followed by "+". A single "!" replaces any
// sum.
void KSFolderIcon::_updateBadgeValue() {
    std::int64_t sum = 0;
    bool sawPlus = false;
    bool sawEmpty = false;
    for (const auto& icon : _folder->allIcons()) {
        // A nested folder icon's badge is itself a sum and may carry a "+" or be a "!"; none of
        // that counts here.
        if (icon->isFolderIcon()) {
            continue;
        }
        // A badge the delegate disallows is treated like no badge, so a blocked "!" doesn't win
        // either.
        const Value badge = _allowsBadgingForIcon(*icon) ? icon->badgeNumberOrString() : Value();
        std::int64_t count = 0;
        if (badge.isString()) {
            const std::string& text = badge.stringValue();
            if (text == kExclamationBadge) {
                setBadge(Value(std::string(kExclamationBadge)));
                // Leaves the loop early, since no number found before or after could outweigh the
                // exclamation mark.
                return;
            }
            sawEmpty = sawEmpty || text.empty();
            sawPlus = sawPlus || text.find('+') != std::string::npos;
            count = KSIconBadgeIntegerValue(badge);
        } else if (badge.isNumber()) {
            count = badge.integerValue();
        }
        // Zero and negative badges are ignored, so they can't lower the sum of the others.
        if (count > 0) {
            sum += count;
        }
    }
    if (sum > 0) {
        setBadge(Value(KSIconBadgeText(Value(sum)).value_or("") + (sawPlus ? "+" : "")));
    } else if (sawPlus) {
        setBadge(Value("+"));
    } else {
        setBadge(sawEmpty ? Value("") : Value());
    }
}

// Averages over loading, waiting and finished downloads. One at 0.4 and one finished give (0.4 +
// 1) / 2 = 0.7. If the finished one dropped out of the average, the folder's progress would fall
// back to 0.4 at the moment a download completes.
void KSFolderIcon::_updateProgress() {
    double sum = 0;
    int count = 0;
    bool sawLoading = false;
    bool sawWaiting = false;
    bool sawFinished = false;
    for (const auto& icon : _folder->leafIcons()) {
        switch (icon->progressState()) {
        case KSIconProgressState::Loading:
            sawLoading = true;
            sum += icon->progressPercent();
            ++count;
            break;
        case KSIconProgressState::Waiting:
            sawWaiting = true;
            sum += icon->progressPercent();
            ++count;
            break;
        case KSIconProgressState::None:
            // An icon without progress counts only if its bundle identifier was recorded as
            // finished; ordinary apps must not enter the average, or they would push it towards 1.
            if (const auto bundleIdentifier = icon->applicationBundleID();
                bundleIdentifier && _finishedDownloadIdentifiers.contains(*bundleIdentifier)) {
                sawFinished = true;
                sum += 1;
                ++count;
            }
            break;
        }
    }
    // Waiting downloads alone show no progress; they do once another one has finished, as the
    // batch is then partly done. In both cases at least one icon was counted, so the divisor below
    // isn't zero.
    if (sawLoading || (sawWaiting && sawFinished)) {
        _progressState = KSIconProgressState::Loading;
        // The cap holds the result at 1 even if a contained icon reports more than that.
        _progressPercent = std::min(1.0, sum / count);
    } else {
        _progressState = KSIconProgressState::None;
        _progressPercent = 0;
        // The batch is over, so its finished marks go. If they stayed, they would count as
        // complete downloads in the next batch and start its average too high.
        _finishedDownloadIdentifiers.clear();
        _updateBadgeValue();
    }
    _notifyAccessoriesDidUpdate();
}

// Turns placeholders that went away into finished downloads, for the apps in this folder only. The
// removed identifiers are collected first, so each leaf icon needs a single set lookup.
void KSFolderIcon::_appPlaceholdersDidChange(const Notification& notification) {
    std::set<std::string> removedBundleIdentifiers;
    for (const Value& entry : notification.userInfo()[KSApplicationPlaceholdersRemovedKey].arrayValue()) {
        if (const auto placeholder = entry.objectValueAs<KSApplicationPlaceholder>()) {
            removedBundleIdentifiers.insert(placeholder->applicationBundleID());
        }
    }
    if (removedBundleIdentifiers.empty()) {
        return;
    }
    bool added = false;
    for (const auto& icon : _folder->leafIcons()) {
        const auto bundleIdentifier = icon->applicationBundleID();
        if (bundleIdentifier && removedBundleIdentifiers.contains(*bundleIdentifier)) {
            // The insert stands left of the || so that it runs for each matching icon; the other
            // way round, the first success would short-circuit the remaining inserts. An
            // identifier already recorded gives false and causes no update by itself.
            added = _finishedDownloadIdentifiers.insert(*bundleIdentifier).second || added;
        }
    }
    if (added) {
        _updateProgress();
    }
}

// Keeps the observer registrations and the finished set in step with the folder's contents.
// Removals come first, so an icon in both sets ends up observed.
void KSFolderIcon::_adjustForIconsAddedRemoved(const KSIconSet& added, const KSIconSet& removed) {
    for (const auto& icon : removed) {
        icon->removeObserver(this);
        if (const auto bundleIdentifier = icon->isLeafIcon() ? icon->applicationBundleID() : std::nullopt) {
            _finishedDownloadIdentifiers.erase(*bundleIdentifier);
        }
    }
    const auto self = sharedFromThis<KSFolderIcon>();
    for (const auto& icon : added) {
        // The icon must not observe itself: its own accessories notification would call
        // iconAccessoriesDidUpdate, which updates the progress and notifies again, without end.
        if (icon != self) {
            icon->addObserver(self);
        }
    }
    const auto isDownloading = [](const std::shared_ptr<KSIcon>& icon) { return icon->isDownloadingIcon(); };
    if (std::ranges::any_of(added, isDownloading) || std::ranges::any_of(removed, isDownloading)) {
        _updateProgress();
    }
    _updateBadgeValue();
}

// Replaces one cell of a cached grid instead of rebuilding the pages, then tells the folder icon
// observers which page and icon changed. An icon found on no page ends it at once, with no
// observer called.
void KSFolderIcon::_containedIconImageChanged(const std::shared_ptr<KSIcon>& icon) {
    const std::size_t listIndex = listIndexForContainedIcon(*icon);
    if (listIndex == KSNotFound) {
        return;
    }
    std::shared_ptr<KSIconGridImage> grid;
    // The cache must match the folder's page count before listIndex may address it, as pages added
    // or removed behind the first don't reload the image. Without a usable entry the whole image
    // is reloaded and grid stays null, which tells KSFolderIconImageView to patch the grid it
    // holds itself.
    if (hasFolderIconView() && _cachedMiniGrids && _cachedMiniGrids->size() == _folder->listCount() &&
        (*_cachedMiniGrids)[listIndex]) {
        grid = (*_cachedMiniGrids)[listIndex];
        const std::size_t cell =
            gridCellIndexForIconIndex(_folder->listAtIndex(listIndex)->indexForIcon(icon.get()));
        // An icon beyond the grid's capacity has no cell, so the grid stays as it is; the
        // observers are still called with it.
        if (cell < grid->numberOfCells()) {
            const auto patched = grid->gridImageByPatchingWithCellImageProviderBlock(
                [&](std::size_t index) { return index == cell ? icon->gridCellImage() : nullptr; });
            // Compares pointers: getting the same grid back means there is nothing to store or
            // announce.
            if (patched != grid) {
                (*_cachedMiniGrids)[listIndex] = patched;
                _notifyImageDidUpdate();
            }
            grid = patched;
        }
    } else {
        reloadIconImage();
    }
    const auto self = sharedFromThis<KSFolderIcon>();
    _enumerateObservers([&](KSIconObserver& observer) {
        // The icon's observers may be plain icon observers too; those don't know this callback and
        // are skipped.
        if (auto* folderObserver = dynamic_cast<KSFolderIconObserver*>(&observer)) {
            folderObserver->folderIconDidUpdateGridImageForListIndexForContainedIconImageUpdate(
                self, grid, listIndex, icon);
        }
    });
}

KSViewClass KSFolderIcon::iconImageViewClassForLocation(KSIconLocation location) const {
    return hasFolderIconView() ? KSViewClass::of<KSFolderIconImageView>() : KSIcon::iconImageViewClassForLocation(location);
}

// An empty folder leaves a cache that is set but empty, so it isn't rebuilt on each call. The
// reference points into the cache and holds only until purgeCachedImages drops it.
const std::vector<std::shared_ptr<KSIconGridImage>>& KSFolderIcon::gridImages() {
    if (!_cachedMiniGrids) {
        std::vector<std::shared_ptr<KSIconGridImage>> grids;
        grids.reserve(_folder->listCount());
        for (std::size_t page = 0; page < _folder->listCount(); ++page) {
            grids.push_back(_miniIconGridForPage(page));
        }
        _cachedMiniGrids = std::move(grids);
    }
    return *_cachedMiniGrids;
}

std::shared_ptr<KSIconGridImage> KSFolderIcon::_miniIconGridForPage(std::size_t pageIndex) const {
    const auto list = _folder->listAtIndex(pageIndex);
    return KSIconGridImage::gridImageForNumberOfCellsWithCellImageProviderBlock(
        maxIconsInGridImage(), [&](std::size_t cell) -> std::shared_ptr<TKImage> {
            const auto icon = list ? list->iconAtIndex(cell) : nullptr;
            // A missing page, a missing icon and a placeholder all give the cell no picture.
            return icon && !icon->isPlaceholder() ? icon->gridCellImage() : nullptr;
        });
}

std::size_t KSFolderIcon::listIndexForContainedIcon(const KSIcon& icon) const {
    const auto lists = _folder->lists();
    const auto found = std::ranges::find_if(
        lists, [&](const auto& list) { return list->indexForIcon(&icon) != KSNotFound; });
    return found == lists.end() ? KSNotFound : static_cast<std::size_t>(found - lists.begin());
}

std::size_t KSFolderIcon::gridCellIndexForIconIndex(std::size_t iconIndex) const {
    return iconIndex < maxIconsInGridImage() ? iconIndex : KSNotFound;
}

std::shared_ptr<TKImage> KSFolderIcon::miniGridCellImageForIcon(KSIcon& icon) const {
    // Two indexes, page and icon, mean that the icon lies directly on a page of this folder; only
    // such icons are looked up in the cached grids.
    if (const auto path = _folder->indexPathForIcon(icon); path && path->size() == 2 && _cachedMiniGrids) {
        const std::size_t listIndex = KSIconIndexPathListIndex(*path);
        if (listIndex < _cachedMiniGrids->size() && (*_cachedMiniGrids)[listIndex]) {
            if (auto image =
                    (*_cachedMiniGrids)[listIndex]->iconImageAtIndex(KSIconIndexPathIconIndex(*path))) {
                return image;
            }
        }
    }
    // Without a cached picture, the icon is drawn into a transparent bitmap of one cell at the
    // screen's scale. The bitmap stays blank when the icon has no cell image, and a context that
    // can't be made gives null.
    const auto cellImage = icon.gridCellImage();
    const Rect rect = KSIconGridImage::rectAtIndexMaxCount(0, KSIconGridImage::columns());
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        rect.size, TKScreen::mainScreen()->scale(), TKBitmapColorModel::RGB, false);
    if (!context) {
        return nullptr;
    }
    if (cellImage) {
        context->drawImageInRect(*cellImage, rect);
    }
    return context->makeImage();
}

std::vector<std::shared_ptr<KSIcon>> KSFolderIcon::applicationIconsWithBadgesSortedByImportance() const {
    std::vector<std::pair<std::int64_t, std::shared_ptr<KSIcon>>> ranked;
    if (_folder->isEmpty()) {
        return {};
    }
    _folder->enumerateAllIconsUsingBlock([&](const std::shared_ptr<KSIcon>& icon, const KSIndexPath&, bool&) {
        if (!icon || !icon->isApplicationIcon()) {
            return;
        }
        const Value badge = icon->badgeNumberOrString();
        if (badge.isNull() || !_allowsBadgingForIcon(*icon)) {
            return;
        }
        // Badges 2, 5, "5+" and "!" rank as 2, 5, 6 and -1, so the last one is dropped here.
        if (const std::int64_t importance = badgeImportance(badge); importance >= 1) {
            ranked.emplace_back(importance, icon);
        }
    });
    // Ascending, so the most important icon ends up at the back. A plain 6 ties with "5+" and the
    // names decide; if those are equal too, the stable sort keeps the folder's order.
    std::ranges::stable_sort(ranked, [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : KSIconDisplayNameLess(a.second, b.second);
    });
    std::vector<std::shared_ptr<KSIcon>> icons;
    icons.reserve(ranked.size());
    for (auto& [importance, icon] : ranked) {
        icons.push_back(std::move(icon));
    }
    return icons;
}

std::size_t KSFolderIcon::maxIconsInGridImage() {
    const std::size_t side = KSDeviceIsTablet() ? 4 : 3;
    return side * side;
}

std::vector<std::shared_ptr<KSTreeNode>> KSFolderIcon::children() const {
    return _folder->children();
}

KSNodeIdentifier KSFolderIcon::nodeIdentifier() const {
    return _folder->nodeIdentifier();
}

bool KSFolderIcon::containsNodeIdentifier(const KSNodeIdentifier& identifier) const {
    return _folder->containsNodeIdentifier(identifier);
}

KSNodeIdentifierSet KSFolderIcon::containedNodeIdentifiers() const {
    return _folder->containedNodeIdentifiers();
}

KSIndexPathSet
KSFolderIcon::indexPathsForContainedNodeIdentifierPrefixPath(const KSNodeIdentifier& identifier,
                                                             const KSIndexPath& prefixPath) const {
    return _folder->indexPathsForContainedNodeIdentifierPrefixPath(identifier, prefixPath);
}

std::vector<std::shared_ptr<KSIconIndexNode>>
KSFolderIcon::nodesAlongIndexPathConsumedIndexes(const KSIndexPath& path, std::size_t consumedIndexes) {
    return _folder->nodesAlongIndexPathConsumedIndexes(path, consumedIndexes);
}

std::string KSFolderIcon::nodeDescriptionWithPrefix(const std::string& prefix) const {
    return _folder->nodeDescriptionWithPrefix(prefix);
}

// Kept apart from the folder's own observers: those added here get the reports with this icon as
// the node.
void KSFolderIcon::addNodeObserver(const std::shared_ptr<KSIconIndexNodeObserver>& observer) {
    KSAssertObserverGiven(observer.get(), *this);
    _nodeObservers.add(observer);
}

void KSFolderIcon::removeNodeObserver(const KSIconIndexNodeObserver* observer) {
    KSAssertObserverGiven(observer, *this);
    _nodeObservers.remove(observer);
}

bool KSFolderIcon::isOwnFolder(const std::shared_ptr<KSIconIndexNode>& node) const {
    // The folder pointer is converted to the node base class before comparing, because a base part
    // can lie at another address than the whole object.
    return node.get() == static_cast<const KSIconIndexNode*>(_folder.get());
}

void KSFolderIcon::nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                                      const KSNodeIdentifierSet& identifiers) {
    if (isOwnFolder(node)) {
        const std::shared_ptr<KSIconIndexNode> self = sharedFromThis<KSFolderIcon>();
        _nodeObservers.notify(&KSIconIndexNodeObserver::nodeDidAddContainedNodeIdentifiers, self,
                              identifiers);
    }
}

void KSFolderIcon::nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                                         const KSNodeIdentifierSet& identifiers) {
    if (isOwnFolder(node)) {
        const std::shared_ptr<KSIconIndexNode> self = sharedFromThis<KSFolderIcon>();
        _nodeObservers.notify(&KSIconIndexNodeObserver::nodeDidRemoveContainedNodeIdentifiers, self,
                              identifiers);
    }
}

void KSFolderIcon::folderDidAddList(KSFolder& folder, const std::shared_ptr<KSIconListModel>& list) {
    if (folder.indexOfList(list.get()) == 0) {
        reloadIconImage();
    }
}

void KSFolderIcon::folderDidRemoveListsAtIndexes(KSFolder&,
                                                 const std::vector<std::shared_ptr<KSIconListModel>>&,
                                                 const std::set<std::size_t>& indexes) {
    if (indexes.contains(0)) {
        reloadIconImage();
    }
}

void KSFolderIcon::iconImageDidUpdate(const std::shared_ptr<KSIcon>& icon) {
    _containedIconImageChanged(icon);
}

void KSFolderIcon::iconAccessoriesDidUpdate(const std::shared_ptr<KSIcon>&) {
    // The icon's earlier share of the badge and the progress isn't stored, so both are recomputed
    // in full.
    _updateBadgeValue();
    _updateProgress();
}
