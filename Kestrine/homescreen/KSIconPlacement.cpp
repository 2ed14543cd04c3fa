/*
 * Turns a path of the root folder, or an icon, into the folder and page concerned, then changes
 * either the page's view or the folder model. A folder that is open with a page view is changed
 * through that view; otherwise the model is changed directly. Adding new icons and finishing an
 * install both end in these same place and insert calls, and removal clears the remembered icons
 * that point at what was removed. The one icon to reveal is carried from a queued transition,
 * through an optional scroll, to finishInstallingIconAnimated, which places it if needed and
 * forgets it.
 */
#include "homescreen/KSIconPlacement.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDismissOnlyAlertItem.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "homescreen/KSApplicationPlaceholderController.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIcon.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSRootFolder.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "kestrinefoundation/KSIconDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

KSIconPlacement::KSIconPlacement(KSIconController& icons) : _icons(icons) {}

// --- Looking things up

std::shared_ptr<KSFolderController>
KSIconPlacement::folderControllerForFolder(const std::shared_ptr<KSFolder>& folder) const {
    // Without a root folder controller nothing is on show, so even an open folder gets no answer
    // here.
    if (!folder || !_icons._rootFolderController())
        return nullptr;
    if (_icons._rootFolderController()->folder() == folder)
        return _icons._rootFolderController();
    // Only the folder that openFolderController answers can match besides the root; any other
    // folder gives null, which callers take as "work on the model or do nothing".
    const auto open = _icons.openFolderController();
    return open && open->folder() == folder ? open : nullptr;
}

std::shared_ptr<KSIconListView>
KSIconPlacement::_iconListViewAtIndexInFolder(std::size_t index,
                                              const std::shared_ptr<KSFolder>& folder) const {
    // The index counts pages within this folder, not within the root. A folder without a
    // controller has no page views to answer.
    const auto controller = folderControllerForFolder(folder);
    if (!controller)
        return nullptr;
    // The dock's index is a marker and not a position among the pages, so it must be caught before
    // the page lookup.
    if (index == KSDockListIndex)
        return controller->dockListView();
    return controller->iconListViewAtIndex(index);
}

// The search starts at the root folder, so the result can be passed straight to the methods here
// that take a path of the root folder. It goes stale as soon as icons move.
std::optional<KSIndexPath> KSIconPlacement::indexPathOfIcon(const std::shared_ptr<KSIcon>& icon) const {
    const auto root = _icons.rootFolder();
    return icon && root ? root->indexPathForIcon(*icon) : std::nullopt;
}

// The outputs are written even when the answer is false: the list view is then null, the folder is
// whatever the lookup gave, and the relative path may be empty. Callers must test the result, or
// the pointers, before using them.
bool KSIconPlacement::getListViewFolderRelativePathForIndexPath(std::shared_ptr<KSIconListView>* listView,
                                                                std::shared_ptr<KSFolder>* folder,
                                                                KSIndexPath* relativePath,
                                                                const KSIndexPath& indexPath) const {
    if (listView)
        *listView = nullptr;
    const auto root = _icons.rootFolder();
    KSIndexPath relative;
    const auto containing =
        root ? root->folderContainingIndexPathRelativeIndexPath(indexPath, relative) : nullptr;
    if (folder)
        *folder = containing;
    if (relativePath)
        *relativePath = relative;
    // An empty relative path names no list, and front() below needs at least one element.
    if (!containing || relative.empty())
        return false;
    // May stay null although the method answers true: the path is valid, but its folder has no
    // page on show.
    if (listView)
        *listView = _iconListViewAtIndexInFolder(relative.front(), containing);
    return true;
}

// --- Placing icons in list views

std::shared_ptr<KSIcon>
KSIconPlacement::insertIconIntoListViewIconIndexMoveNowPop(const std::shared_ptr<KSIcon>& icon,
                                                           const std::shared_ptr<KSIconListView>& listView,
                                                           std::size_t index, bool moveNow, bool pop) {
    if (!icon || !listView)
        return icon;
    // The dock has no next page to push on to, so the index is clamped to its end and whatever it
    // hands back goes straight to the caller. With 3 icons, index 7 becomes 3, which appends.
    if (listView->isDock()) {
        return listView->insertIconAtIndexMoveNowPop(icon, std::min(index, listView->icons().size()), false,
                                                     pop);
    }
    const auto root = _icons.rootFolder();
    const auto model = listView->model();
    const auto folder = model ? model->folder() : nullptr;
    const auto controller = folderControllerForFolder(folder);
    const auto lists =
        controller ? controller->iconListViews() : std::vector<std::shared_ptr<KSIconListView>>{};
    // The cascade starts at the given page and never touches the ones before it.
    auto position = std::find(lists.begin(), lists.end(), listView);
    std::shared_ptr<KSIcon> held = icon;
    // The page is not among those its controller shows, so there is no known next page: one
    // insertion is tried, and what falls out goes on to the new-page step below.
    if (position == lists.end()) {
        held = listView->insertIconAtIndexMoveNowPop(held, index, moveNow, pop);
    } else {
        // The first page uses the requested slot and later ones use slot 0. Inserting at slot 4 of
        // a full page 1 pushes an icon out, which enters page 2 at slot 0, and so on until a page
        // hands nothing back.
        for (std::size_t slot = index; held && position != lists.end(); ++position, slot = 0) {
            held = (*position)->insertIconAtIndexMoveNowPop(held, slot, moveNow, pop);
            // The page that pushed the icon out remembers it, not the page that receives it.
            // fixupBouncedIconsInFolderStartingWithIndex relies on this to bring the icon back.
            if (held)
                (*position)->setBouncedIcon(held);
        }
    }
    if (!held)
        return nullptr;
    // Pushed off the last page: onto a new one while the folder has room.
    if (folder && controller && folder->listCount() < folder->maxListCount()) {
        // The new page is looked up as the controller's last one right after this call, so the
        // controller has to have its view by then.
        folder->addEmptyList();
        if (const auto last = controller->iconListViewAtIndex(controller->iconListViewCount() - 1)) {
            return last->insertIconAtIndexMoveNowPop(held, 0, moveNow, pop);
        }
    }
    // No room anywhere: the caller owns the icon, without its view or images.
    KSLogIcon().error("No room for %@ in %@", held->description(),
                      root ? root->description() : std::string("(null)"));
    recycleAndPurgeViewForIcon(held);
    held->purgeCachedImages();
    return held;
}

// Both steps are needed: recycling gives the view back, and purging drops the map's entry, so that
// a later lookup does not find a view for an icon that has gone.
void KSIconPlacement::recycleAndPurgeViewForIcon(const std::shared_ptr<KSIcon>& icon) {
    if (!icon || !_icons._homescreenIconViewMap)
        return;
    _icons._homescreenIconViewMap->recycleViewForIcon(icon);
    _icons._homescreenIconViewMap->purgeIconFromMap(icon);
}

std::shared_ptr<KSIcon> KSIconPlacement::placeIconAtIndexPathMoveNowLayoutNowPop(
    const std::shared_ptr<KSIcon>& icon, const KSIndexPath& path, bool moveNow, bool layoutNow, bool pop) {
    std::shared_ptr<KSFolder> folder;
    KSIndexPath relative;
    // Past this check the folder is set and the relative path has a first element, so neither is
    // tested again below.
    if (!icon || !getListViewFolderRelativePathForIndexPath(nullptr, &folder, &relative, path))
        return nullptr;
    // An open folder is changed through its page view. If no view exists for that page, control
    // falls through to the model, so the icon is still placed.
    if (folder->isOpen()) {
        if (const auto listView = _iconListViewAtIndexInFolder(relative.front(), folder)) {
            auto displaced =
                listView->placeIconAtIndexMoveNowPop(icon, KSIconIndexPathIconIndex(relative), moveNow, pop);
            // Without this the icons keep their old positions until some later layout, which suits
            // callers that make several changes in a row.
            if (layoutNow)
                listView->layoutIconsNow();
            return displaced;
        }
    }
    return folder->placeIconAtIndexPath(icon, relative);
}

std::shared_ptr<KSIcon> KSIconPlacement::insertIconAtIndexPathMoveNowPop(const std::shared_ptr<KSIcon>& icon,
                                                                         const KSIndexPath& path,
                                                                         bool moveNow, bool pop) {
    std::shared_ptr<KSFolder> folder;
    KSIndexPath relative;
    if (!icon || !getListViewFolderRelativePathForIndexPath(nullptr, &folder, &relative, path))
        return nullptr;
    // Two ways to make room: through the views, insertIconIntoListViewIconIndexMoveNowPop carries
    // icons from page to page, and without a view the folder model does its own cascade.
    if (folder->isOpen()) {
        if (const auto listView = _iconListViewAtIndexInFolder(relative.front(), folder)) {
            return insertIconIntoListViewIconIndexMoveNowPop(
                icon, listView, KSIconIndexPathIconIndex(relative), moveNow, pop);
        }
    }
    return folder->performCascadingIconInsertionIndexPath(icon, relative);
}

// An icon the root folder does not hold makes this a no-op, and folderRef then keeps the value the
// caller gave it. The path is taken first, because it cannot be found once the icon is out.
void KSIconPlacement::removeIconAndCompactFolderFolderRef(const std::shared_ptr<KSIcon>& icon,
                                                          FolderCompaction compact,
                                                          std::shared_ptr<KSFolder>* folderRef) {
    const auto path = indexPathOfIcon(icon);
    if (!path)
        return;
    // A placeholder is skipped: its view is neither recycled nor dropped from the map.
    if (!icon->isPlaceholder())
        recycleAndPurgeViewForIcon(icon);
    std::shared_ptr<KSIconListView> listView;
    std::shared_ptr<KSFolder> folder;
    KSIndexPath relative;
    getListViewFolderRelativePathForIndexPath(&listView, &folder, &relative, *path);
    if (listView) {
        listView->removeIconAtIndex(KSIconIndexPathIconIndex(relative));
    } else if (folder) {
        folder->removeIconAtIndexPath(relative);
    }
    // The views close up first, limited to the page that lost the icon, and the model then
    // compacts its icons and lists. With LeaveGap neither happens and the slot stays empty.
    if (compact == FolderCompaction::Compact && folder) {
        if (listView)
            compactIconsInIconListsInFolderMoveNowLimitToIconList(folder, true, listView);
        folder->compactIconsAndLists();
    }
    if (icon == _icons.lastTouchedIcon())
        _icons.setLastTouchedIcon(nullptr);
    // Forget, not Place: placing the icon would put back what was just removed.
    if (icon == _iconToReveal)
        setIconToRevealRevealingPrevious(nullptr, PreviousIconToReveal::Forget);
    if (folderRef)
        *folderRef = folder;
}

// --- Compaction and layout

bool KSIconPlacement::compactIconsInIconListsInFolderMoveNowLimitToIconList(
    const std::shared_ptr<KSFolder>& folder, bool moveNow, const std::shared_ptr<KSIconListView>& limit) {
    // With a limit only that page closes up, otherwise each page the folder's controller shows.
    // The result tells whether anything moved.
    bool changed = false;
    if (limit) {
        changed = limit->compactIcons(moveNow);
    } else if (const auto controller = folderControllerForFolder(folder)) {
        // The call stands left of the || on purpose: with the operands swapped, the first page
        // that changed would stop the later ones from being compacted.
        for (const auto& list : controller->iconListViews())
            changed = list->compactIcons(moveNow) || changed;
    }
    // The dock belongs to the root folder but is handled apart from its pages, so it closes up
    // even when the work is limited to one page. If it is itself the limit, it has been done
    // already.
    if (folder && folder == _icons.rootFolder()) {
        if (const auto dock = _icons.dockListView(); dock && dock != limit)
            changed = dock->compactIcons(moveNow) || changed;
    }
    return changed;
}

void KSIconPlacement::compactRootIconLists() {
    compactIconsInIconListsInFolderMoveNowLimitToIconList(_icons.rootFolder(), true, nullptr);
}

void KSIconPlacement::layoutIconListsDominoForceRelayout(double duration, bool domino, bool force) {
    if (_icons._rootFolderController())
        _icons._rootFolderController()->layoutIconListsDominoForceRelayout(duration, domino, force);
    // The open folder has a controller of its own, which the root's layout call is not relied on
    // to reach.
    if (const auto open = _icons.openFolderController())
        open->layoutIconListsDominoForceRelayout(duration, domino, force);
}

// Undoes earlier pushes where room has appeared. If page 0 pushed an icon on to page 1 and now has
// slot 5 free, the icon is taken out of page 1, page 1 closes up, and the icon goes into slot 5 of
// page 0.
void KSIconPlacement::fixupBouncedIconsInFolderStartingWithIndex(const std::shared_ptr<KSFolder>& folder,
                                                                 std::size_t start) {
    const auto controller = folderControllerForFolder(folder);
    if (!controller)
        return;
    const auto root = _icons.rootFolder();
    // The value of the path is not used, only whether there is one: the root counts as present
    // with an empty path, and another folder must still have its icon within the root.
    const auto folderPath = folder == root
                                ? std::optional<KSIndexPath>(KSIndexPath{})
                                : (folder && folder->icon() ? indexPathOfIcon(folder->icon()) : std::nullopt);
    const auto lists = controller->iconListViews();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const auto& list = lists[i];
        const auto bounced = list->bouncedIcon();
        const std::size_t slot = list->firstFreeSlotIndex();
        if (i >= start && bounced && slot != KSNotFound && !bounced->isUninstalled() && folderPath) {
            // Out of the page it was pushed onto, back to the free slot.
            if (const auto current = controller->iconListViewContainingIcon(bounced.get())) {
                current->removeIcon(bounced.get());
                current->compactIcons(true);
            }
            list->placeIconAtIndexMoveNowPop(bounced, slot, true, false);
        }
        // Cleared for each page, including those before start and those without room, so that a
        // push is never undone long after it happened.
        list->setBouncedIcon(nullptr);
    }
}

// --- Moving views between the lists and the content view

void KSIconPlacement::moveIconToContentView(const std::shared_ptr<KSIcon>& icon) {
    const auto view = _icons._mappedIconView(icon);
    const auto content = _icons.contentView();
    if (!view || !content)
        return;
    // The position is read and converted before addSubview, because the view's superview changes
    // there and its old coordinates would lose their meaning.
    const auto parent = view->superview();
    const Point position =
        parent ? parent->convertPointToView(view->layer()->position(), content) : view->layer()->position();
    content->addSubview(view);
    view->setIconPosition(position);
    content->bringSubviewToFront(view);
}

void KSIconPlacement::moveIconFromWindowToIconList(const std::shared_ptr<KSIcon>& icon,
                                                   const std::shared_ptr<KSIconListView>& list) {
    const auto view = _icons._mappedIconView(icon);
    const auto content = _icons.contentView();
    if (!view || !list)
        return;
    // The centre is read as a point of the content view, so the icon's view is expected to sit
    // directly in it. Converting it before the view changes parent keeps the icon at the same spot
    // on the screen.
    const Point position = content ? content->convertPointToView(view->center(), list) : view->center();
    list->addSubview(view);
    view->setIconPosition(position);
}

// --- New icons

void KSIconPlacement::addNewIconsToDesignatedLocationsSaveIconState(
    const std::vector<std::shared_ptr<KSIcon>>& icons, bool saveIconState) {
    KS_ASSERT_MAIN_THREAD();
    const auto& model = _icons.model();
    // While the model still has a desired state to reach, single icons are not placed; the
    // relayout is left to arrange them.
    if (model->hasDesiredIconState()) {
        _icons.relayout();
        return;
    }
    for (const auto& icon : icons) {
        if (icon && icon->isLeafIcon())
            addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(icon, false, false, false);
    }
    // Each icon is added with saving turned off, so that a batch of ten icons asks for one save
    // and not ten.
    if (saveIconState)
        model->saveIconStateIfNeeded();
}

// The model answers where the icon goes, whether that place is a designated one, and which
// existing icon it replaces. These three select between placing, inserting, replacing on the spot,
// and removing one icon before inserting at another place.
void KSIconPlacement::addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(
    const std::shared_ptr<KSIcon>& icon, bool animate, bool scrollToList, bool saveIconState) {
    KS_ASSERT_MAIN_THREAD();
    if (!icon)
        return;
    const auto& model = _icons.model();
    if (!model->isIconVisible(icon.get()) || model->hasDesiredIconState()) {
        _icons.relayout();
        return;
    }
    bool designated = false;
    std::optional<KSIndexPath> replace;
    const auto path = model->indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(
        icon, &designated, &replace);
    if (path) {
        if (!designated) {
            placeIconAtIndexPathMoveNowLayoutNowPop(icon, *path, true, false, animate);
        } else if (!replace) {
            insertIconAtIndexPathMoveNowPop(icon, *path, true, animate);
        } else if (*replace == *path) {
            // The old icon sits exactly where the new one belongs, so they are swapped in place
            // and no neighbour moves.
            replaceIconAtPathWithIconSaveState(*path, icon, false);
        } else {
            const auto root = _icons.rootFolder();
            const auto replaced = root ? root->iconAtIndexPath(*replace) : nullptr;
            // The new icon takes over the role of icon to reveal before the old one is removed;
            // otherwise the removal would clear that role and the new icon would not be scrolled
            // to.
            if (replaced && replaced == _iconToReveal)
                setIconToRevealRevealingPrevious(icon, PreviousIconToReveal::Forget);
            if (replaced)
                removeIconCompactFolder(replaced, FolderCompaction::Compact);
            insertIconAtIndexPathMoveNowPop(icon, *path, true, animate);
        }
        if (scrollToList)
            _icons.scrollToIconListAtIndexAnimate(static_cast<std::int64_t>(KSIconIndexPathListIndex(*path)),
                                                  animate);
    } else {
        KSLogIcon().error("No place for the new icon %@", icon->description());
    }
    if (saveIconState)
        model->saveIconStateIfNeeded();
}

void KSIconPlacement::replaceIconAtPathWithIconSaveState(const KSIndexPath& path,
                                                         const std::shared_ptr<KSIcon>& icon,
                                                         bool saveState) {
    KS_ASSERT_MAIN_THREAD();
    if (path.empty() || !icon)
        return;
    const auto displaced = placeIconAtIndexPathMoveNowLayoutNowPop(icon, path, true, false, false);
    if (displaced && displaced != icon) {
        placeIconAtIndexPathMoveNowLayoutNowPop(icon, path, true, true, false);
        // The displaced icon gave up its place, so its view must not stay in the map.
        recycleAndPurgeViewForIcon(displaced);
    }
    if (saveState)
        _icons.model()->saveIconStateIfNeeded();
}

// Setting the same icon again does nothing, so a repeated request does not place it early.
void KSIconPlacement::setIconToRevealRevealingPrevious(std::shared_ptr<KSIcon> icon,
                                                       PreviousIconToReveal previous) {
    KS_ASSERT_MAIN_THREAD();
    if (icon == _iconToReveal)
        return;
    if (_iconToReveal && previous == PreviousIconToReveal::Place && icon != _iconToReveal) {
        // The previous one goes to its place without being revealed.
        const auto previous = std::exchange(_iconToReveal, nullptr);
        addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(previous, false, false, true);
    }
    _iconToReveal = std::move(icon);
}

void KSIconPlacement::tryScrollToIconToRevealAnimated(bool animated) {
    KS_ASSERT_MAIN_THREAD();
    // The handler may run long after this call, so it holds a weak reference and does nothing if
    // this object has gone by then.
    const std::weak_ptr<KSIconPlacement> weakSelf = _icons.sharedPart(*this);
    _icons._enqueueTransitionNameWithHandler(
        std::string("tryScrollToIconToRevealAnimated:") + (animated ? "YES" : "NO"), [weakSelf, animated] {
            if (const auto self = weakSelf.lock())
                self->_scrollToIconToRevealAnimated(animated);
        });
}

// Finishes at once when there is nothing to scroll: another view is up, the icon has no place, it
// is in the dock, or its page is already current. Otherwise the install waits for the scroll.
void KSIconPlacement::_scrollToIconToRevealAnimated(bool animated) {
    if (!_iconToReveal)
        return;
    if (_icons.isShowingQuesaOrTodayView()) {
        finishInstallingIconAnimated(false);
        return;
    }
    const auto& model = _icons.model();
    const auto root = _icons.rootFolder();
    // An icon already in the root folder is scrolled to where it is; for one not yet placed, the
    // model says where it would go.
    std::optional<KSIndexPath> path = root ? root->indexPathForIcon(*_iconToReveal) : std::nullopt;
    if (!path)
        path = model->indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(_iconToReveal,
                                                                                            nullptr, nullptr);
    if (!path) {
        finishInstallingIconAnimated(false);
        return;
    }
    // Any open folder closes; the icon to reveal stays what it was.
    auto held = std::exchange(_iconToReveal, nullptr);
    _icons.popToCurrentRootIconList();
    _iconToReveal = std::move(held);

    const std::size_t list = KSIconIndexPathListIndex(*path);
    if (list == KSNotFound || list == KSDockListIndex ||
        static_cast<std::int64_t>(list) == _icons.currentIconListIndex()) {
        finishInstallingIconAnimated(animated);
        return;
    }
    const bool scrolling = _icons.scrollToIconListAtIndexAnimate(static_cast<std::int64_t>(list), animated);
    // Without a running animation no end of scrolling can be waited for, so the install is
    // finished here.
    if (!scrolling || !animated) {
        finishInstallingIconAnimated(false);
        return;
    }
    // The end of the scroll finishes the install (rootPagesDidEndScrolling).
    _finishInstallWhenScrollEnds = true;
}

void KSIconPlacement::finishInstallingIconAnimated(bool animated) {
    KS_ASSERT_MAIN_THREAD();
    // Cleared first, so that a scroll ending later does not finish the install a second time.
    _finishInstallWhenScrollEnds = false;
    // A copy of the pointer, since the member can change while the icon is being added and is
    // cleared further down.
    const auto icon = _iconToReveal;
    if (!icon)
        return;
    const auto root = _icons.rootFolder();
    const auto identifier = icon->leafIdentifier();
    // An icon with no identifier cannot be looked up, so it counts as not yet placed and is added.
    if (!root || !identifier || !root->listContainingLeafIconWithIdentifier(*identifier)) {
        addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(icon, animated, false, true);
    }
    if (KSWorkspaceIsHomeScreenVisible())
        showInfoAlertIfNeeded(true);
    setIconToRevealRevealingPrevious(nullptr, PreviousIconToReveal::Forget);
    _icons.model()->saveIconStateIfNeeded();
}

// Force skips only the test for a downloaded application; the other conditions hold for both
// callers' choices. The flag that the hint was seen is read here and not set.
void KSIconPlacement::showInfoAlertIfNeeded(bool force) {
    if (KSShellServices::current().base().localDefaults()->iconDefaults()->didShowIconReorderAlert() ||
        !_icons.isEditingAllowed())
        return;
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    if (alertItems->hasAlertOfClass<KSReorderInfoAlert>())
        return;
    if (!force) {
        const auto placeholders = KSShellServices::current().homeScreen().applicationPlaceholderControllerIfExists();
        if (!placeholders || !placeholders->hasDownloadedStoreApplication())
            return;
    }
    alertItems->activateAlertItem(std::make_shared<KSReorderInfoAlert>());
}

// Scrolls that have nothing to do with an install end here too, and the flag tells them apart.
void KSIconPlacement::rootPagesDidEndScrolling() {
    if (_finishInstallWhenScrollEnds)
        finishInstallingIconAnimated(true);
}
