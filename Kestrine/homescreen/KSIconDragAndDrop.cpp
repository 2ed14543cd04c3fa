/*
 * Carries an icon from grab to landing. While it is held, a shared placeholder keeps its
 * prospective slot in the model and the icon's own view floats in the content view; pauses of the
 * drag move the placeholder or choose a recipient icon, which may spring open as a folder. Release
 * picks one destination from the recipient, the placeholder's path and the state of the folders,
 * then starts a flight. Drops into an open folder or out of a closing one are collected in a batch
 * and placed together once the flights and the folder have come to rest.
 */
#include "homescreen/KSIconDragAndDrop.h"

#include "base/KSShellServices.h"
#include "homescreen/KSHomeScreenIconModelDelegate.h"
#include "homescreen/KSIconController.h"

#include "base/KSLog.h"
#include "base/KSWindow.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSHomeScreenRootInterface.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSFolderIconView.h"
#include "icons/KSIcon.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconStrings.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSPlaceholderIcon.h"
#include "icons/KSRootFolder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWTimer.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"

#include <algorithm>
#include <utility>

namespace {

// One shared placeholder stands for the held icon, so looking up its index path tells where a drop
// would land.
std::shared_ptr<KSPlaceholderIcon> grabbedPlaceholder() {
    return KSPlaceholderIcon::grabbedIconPlaceholder();
}

// Icons fly into a folder icon one after another.
constexpr double kFolderFlyInDuration = 0.5;
// The second icon starts 0.2 s after the first, while the first is still on its way.
constexpr double kFolderFlyInStagger = 0.2;

} // namespace

KSIconDragAndDrop::KSIconDragAndDrop(KSIconController& icons) : _icons(icons) {}

// --- Grab and release

void KSIconDragAndDrop::setGrabbedIcon(std::shared_ptr<KSIcon> icon) {
    // Grab state is plain member data changed without locks, hence the main thread.
    KS_ASSERT_MAIN_THREAD();
    const auto root = _icons.rootFolder();
    // An icon that is not in the root folder counts as null, so passing one releases whatever is
    // held instead of being ignored.
    if (icon && !(root && root->containsNodeIdentifier(icon->nodeIdentifier())))
        icon = nullptr;
    // Repeating the held icon, or null with nothing held, changes nothing and starts no second
    // release.
    if (icon == _grabbedIcon)
        return;
    if (icon) {
        // A new grab while another icon is held drops that one first.
        if (_grabbedIcon)
            _releaseGrabbedIcon();
        _grabIcon(icon);
    } else {
        _releaseGrabbedIcon();
    }
}

// With no folder open every icon may be grabbed; with one open, only an icon that this folder
// itself holds. An expanded icon has to exist whenever a folder is open, since it is dereferenced
// unchecked.
bool KSIconDragAndDrop::iconCanBeGrabbed(const std::shared_ptr<KSIcon>& icon) const {
    if (!_icons.hasOpenFolder())
        return true;
    const auto folder = _icons.expandedIcon()->folder();
    return icon && folder && folder->indexPathForIcon(*icon).has_value();
}

void KSIconDragAndDrop::noteEditingEnded() {
    // The view leaves its editing look before the release, which may hand it to a flight.
    if (_grabbedIcon) {
        if (const auto view = _icons._mappedIconView(_grabbedIcon))
            view->setIsEditingAnimated(false, true);
        setGrabbedIcon(nullptr);
    }
    // Comes after the release above, because that release may itself have added the icon to this
    // batch. These icons are not yet placed in a list, so their views are reached one by one.
    if (_droppedIconsInToOrOutOfFolder) {
        for (const auto& icon : *_droppedIconsInToOrOutOfFolder) {
            if (const auto view = _icons._mappedIconView(icon))
                view->setIsEditingAnimated(false, true);
        }
    }
}

// Announces the icon as grabbed first, then looks for its slot, and takes the announcement back if
// there is none. On success the placeholder replaces the icon in its list and the view moves to
// the content view, where it can follow the touch.
void KSIconDragAndDrop::_grabIcon(const std::shared_ptr<KSIcon>& icon) {
    _grabbedIcon = icon;
    KSPlaceholderIcon::setGrabbedIcon(icon);
    if (_icons._rootFolderController())
        _icons._rootFolderController()->noteGrabbedIconDidChange(icon);
    // Forgets the folder of an earlier drag; it is set again only when this drag leaves a folder.
    _grabbedIconSourceFolder = nullptr;
    std::shared_ptr<KSIconListView> listView;
    KSIndexPath relative;
    const auto path = _icons.placement().indexPathOfIcon(icon);
    if (path)
        _icons.placement().getListViewFolderRelativePathForIndexPath(&listView, nullptr, &relative, *path);
    // The relative path needs both a list index and an icon index; with fewer than two elements
    // there is no slot for the placeholder to take.
    if (!listView || relative.size() < 2) {
        KSLogCommon().log("Icon isn't in an icon list");
        if (const auto view = _icons._mappedIconView(icon))
            view->touchesCancelledWithEvent({}, nullptr);
        // Undone by hand and not through setGrabbedIcon(nullptr), which would run a full release
        // and try to drop an icon that was never lifted out of its slot.
        _grabbedIcon = nullptr;
        KSPlaceholderIcon::setGrabbedIcon(nullptr);
        if (_icons._rootFolderController())
            _icons._rootFolderController()->noteGrabbedIconDidChange(nullptr);
        return;
    }
    const auto view = _icons._mappedIconView(icon);
    if (view) {
        // Jitter stays off for as long as the icon is held or flying; the landing code switches it
        // on again.
        view->setAllowJitter(false);
        view->setHighlighted(true);
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            kDragAnimationDuration, 0.06, 0, [view] { view->setIsGrabbed(true); }, nullptr);
    }
    // The placeholder takes the icon's own slot.
    listView->placeIconAtIndexMoveNowPop(grabbedPlaceholder(), KSIconIndexPathIconIndex(relative), false,
                                         false);
    // Only after the placeholder has filled the slot does the view leave the list.
    _icons.placement().moveIconToContentView(icon);
}

// Chooses where the icon goes, in order of precedence: the recipient, the page behind a closing
// folder, the open folder, the placeholder's slot, the folder it came from, and last a free slot
// on the current page. The first match wins, so the order of the branches matters. A release with
// nothing held only clears the placeholder's icon.
void KSIconDragAndDrop::_releaseGrabbedIcon() {
    // Cleared before anything else, so that a landing can tell a fresh grab of the same icon from
    // this finished one.
    const std::shared_ptr<KSIcon> old = std::exchange(_grabbedIcon, nullptr);
    KSPlaceholderIcon::setGrabbedIcon(nullptr);
    if (!old)
        return;
    // From here until _iconDropDidFinish the icon counts as dropping, so each branch below has to
    // lead to that call, through finish or through its own landing.
    _droppedIconsAnimatingIntoPlace.push_back(old);
    // Flights outlast this call, so their callbacks hold the part weakly and do nothing once it is
    // gone.
    const std::weak_ptr<KSIconDragAndDrop> weakSelf = _icons.sharedPart(*this);
    const auto finish = [weakSelf, old] {
        if (const auto self = weakSelf.lock())
            self->_iconDropDidFinish(old);
    };
    // Read before the placeholder is removed, as the path cannot be found afterwards. The removal
    // leaves a gap, which keeps this path and those of the neighbours valid.
    const std::optional<KSIndexPath> placeholderPath =
        _icons.placement().indexPathOfIcon(grabbedPlaceholder());
    _icons.placement().removeIconCompactFolder(grabbedPlaceholder(),
                                               KSIconPlacement::FolderCompaction::LeaveGap);
    // A full folder cannot take the icon. Dropping it as recipient sends the release on to the
    // later branches, usually back to the placeholder's slot.
    if (_recipientIcon && _recipientIcon->isFolderIcon() && _recipientIcon->folder() &&
        _recipientIcon->folder()->isFull()) {
        setRecipientIconDuration(nullptr, kDragAnimationDuration);
    }
    if (const auto recipient = _recipientIcon; recipient && recipient->isFolderIcon()) {
        addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete({old}, recipient, true, false, finish);
    } else if (recipient && !recipient->isPlaceholder()) {
        // Both icons go into a new folder in the recipient's slot, which opens.
        const auto folder = createNewFolderFromRecipientIconGrabbedIcon(recipient, old);
        addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete({recipient, old}, folder->icon(), true, true,
                                                                 finish);
        // This branch and the two folder branches below return before the compaction at the end:
        // their icons are placed or their folder is opened later, from the flight's completion.
        _endReleaseOfGrabbedIcon();
        return;
    } else if (placeholderPath && _icons.hasAnimatingFolder() && _icons.closingFolder()) {
        // Let go while the folder it left closes: it lands on the page behind.
        _dropIconOutOfClosingFolderWithInsertionPath(old, *placeholderPath);
        _endReleaseOfGrabbedIcon();
        return;
    } else if (const auto into = _openFolderDropPath(placeholderPath);
               into || (placeholderPath && _icons.hasOpenFolder())) {
        // The placement waits for the flight, and for the folder when it still moves.
        _dropIconIntoOpenFolderWithInsertionPath(old, into ? *into : *placeholderPath);
        _endReleaseOfGrabbedIcon();
        return;
    } else if (placeholderPath) {
        _dropIconWithInsertionPath(old, *placeholderPath);
    } else if (const auto source = _grabbedIconSourceFolder;
               source && source->icon() && !source->isEmpty() && source->shouldRemoveWhenEmpty()) {
        // No slot held for it: back into the folder it was dragged out of.
        addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete({old}, source->icon(), true, false, finish);
    } else if (const auto sourcePath =
                   source ? _icons.placement().indexPathOfIcon(source->icon()) : std::nullopt) {
        // Into the emptied folder's own slot.
        _dropIconWithInsertionPath(old, *sourcePath);
    } else {
        // Nowhere to return to: the first free slot of the current page.
        const auto page = _icons.currentRootIconList();
        // KSNotFound stands both for no current page and for a full one; either way the icon is
        // appended to the root folder below.
        const std::size_t slot = page ? page->firstFreeSlotIndex() : KSNotFound;
        if (page && slot != KSNotFound) {
            // The page index can be negative, as on the today page, so it is clamped to 0 before
            // the cast to an unsigned type.
            _dropIconWithInsertionPath(
                old,
                {static_cast<std::size_t>(std::max<std::int64_t>(_icons.currentIconListIndex(), 0)), slot});
        } else {
            if (const auto root = _icons.rootFolder())
                root->addIcon(old);
            // Nothing flies here, so the drop is reported as finished at once.
            finish();
        }
    }
    // Runs after the icon has been given its new place, so that closing the gap takes it into
    // account.
    _compactAfterDropAtPath(placeholderPath);
    _endReleaseOfGrabbedIcon();
}

// Every release that had an icon ends here. The root controller hears of it only now, after the
// destination has been chosen.
void KSIconDragAndDrop::_endReleaseOfGrabbedIcon() {
    setLastTouch(nullptr);
    if (_icons._rootFolderController())
        _icons._rootFolderController()->noteGrabbedIconDidChange(nullptr);
}

// Builds a path to a free slot in the open folder when the placeholder is still outside it. No
// value means either that no folder is open or that the placeholder is already inside; the caller
// tells these apart with hasOpenFolder and then uses the placeholder's own path.
std::optional<KSIndexPath>
KSIconDragAndDrop::_openFolderDropPath(const std::optional<KSIndexPath>& placeholderPath) const {
    const auto open = _icons.openFolderController();
    const auto folder = open ? open->folder() : nullptr;
    const auto folderPath = folder ? _icons.placement().indexPathOfIcon(folder->icon()) : std::nullopt;
    if (!folderPath)
        return std::nullopt;
    // Already placed in the open folder: it lands there.
    if (placeholderPath && placeholderPath->size() > folderPath->size() &&
        std::equal(folderPath->begin(), folderPath->end(), placeholderPath->begin())) {
        // A folder at {0, 5} is a prefix of a placeholder at {0, 5, 1, 3}, so that placeholder
        // already stands inside it and its slot is kept.
        return std::nullopt;
    }
    // A negative page means that no destination page is set, and the list on show is taken
    // instead.
    const std::int64_t page = open->dropDestinationPageIndex();
    auto list = page >= 0 ? open->iconListViewAtIndex(static_cast<std::size_t>(page)) : nullptr;
    if (!list)
        list = open->currentIconListView();
    if (!list)
        return std::nullopt;
    const auto lists = open->iconListViews();
    const auto index = static_cast<std::size_t>(std::find(lists.begin(), lists.end(), list) - lists.begin());
    // The folder's path grows by list and slot: a folder at {0, 5} with slot 7 free in its second
    // list gives {0, 5, 1, 7}. In a full list the last slot is used.
    KSIndexPath path = *folderPath;
    path.push_back(index);
    path.push_back(list->firstFreeSlotOrLastSlotIndex());
    return path;
}

// Closes the gaps that the drop left behind. With no path, or one that resolves to no folder, the
// root folder is compacted without being limited to one list.
void KSIconDragAndDrop::_compactAfterDropAtPath(const std::optional<KSIndexPath>& path) {
    std::shared_ptr<KSIconListView> listView;
    std::shared_ptr<KSFolder> folder;
    KSIndexPath relative;
    if (path)
        _icons.placement().getListViewFolderRelativePathForIndexPath(&listView, &folder, &relative, *path);
    if (!folder)
        folder = _icons.rootFolder();
    // Changes the order first without moving views; the layout call after it then animates them to
    // their new slots.
    _icons.placement().compactIconsInIconListsInFolderMoveNowLimitToIconList(folder, false, listView);
    _icons.placement().layoutIconListsDominoForceRelayout(kDragAnimationDuration, true, true);
    // The dock's list index is a special value and no page number, so the fix-up starts at the
    // first page in that case.
    const std::size_t listIndex = relative.empty() ? 0 : relative.front();
    _icons.placement().fixupBouncedIconsInFolderStartingWithIndex(
        folder, listIndex == KSDockListIndex ? 0 : listIndex);
}

// Puts the icons into the folder's model at once and lets only pictures of them fly. Content
// changes are coalesced from here until finish, which runs after the flights, or directly when
// there are none. The folder icon must not be null; if it has no folder, nothing is added but the
// completion still runs.
void KSIconDragAndDrop::addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete(
    const std::vector<std::shared_ptr<KSIcon>>& icons, const std::shared_ptr<KSIcon>& folderIcon,
    bool animated, bool openFolderOnFinish, const std::function<void()>& completion) {
    const auto folder = folderIcon->folder();
    if (!folder) {
        if (completion)
            completion();
        return;
    }
    folder->startCoalescingContentChangesWithRequestID(KSIconIntoFolderCoalesceID);
    const auto folderView = std::dynamic_pointer_cast<KSFolderIconView>(_icons._mappedIconView(folderIcon));
    if (folderView) {
        // The pictures are subviews of the folder's view, so raising it keeps them above the
        // neighbouring icons.
        if (folderView->superview())
            folderView->superview()->bringSubviewToFront(folderView);
        folderView->setAllowJitter(false);
    }
    const auto freeSlot = folder->indexPathForFirstFreeSlotAvoidingFirstList(false);
    const std::size_t firstSlot = freeSlot ? KSIconIndexPathIconIndex(*freeSlot) : 0;
    // Each icon's picture, from where the icon stands to its miniature slot.
    struct Flight {
        std::shared_ptr<TKImageView> snapshot;
        Rect target;
    };
    std::vector<Flight> flights;
    for (const auto& icon : icons) {
        // Icons without a view, or a call without animation, produce no flight but are still added
        // below.
        const auto view = _icons._mappedIconView(icon);
        if (animated && folderView && view) {
            auto snapshot = std::make_shared<TKImageView>(view->iconImageSnapshot());
            const Rect start = folderView->iconImageFrame();
            // The frame gives the picture its size; the centre then moves it over the icon, and
            // the transform and alpha copy the lifted look, so the swap from view to picture does
            // not show.
            snapshot->setFrame(start);
            snapshot->setCenter(view->convertPointToView(view->iconImageCenter(), folderView));
            snapshot->setTransform(view->transform());
            snapshot->setAlpha(view->iconImageAlpha());
            folderView->addSubview(snapshot);
            // Counts flights and wraps round at the number of visible miniatures. Were there nine,
            // with slot 8 free first, two icons would head for slots 8 and (8 + 1) % 9 = 0.
            const std::size_t slot = (firstSlot + flights.size()) % KSFolderIconView::visibleMiniIconCount();
            Rect target = folderView->visibleImageRelativeFrameForMiniIconAtIndex(slot);
            // The miniature's frame is relative to the visible image, so that image's origin is
            // added to reach the folder view's coordinates.
            target.origin.x += folderView->_frameForVisibleImage().origin.x;
            target.origin.y += folderView->_frameForVisibleImage().origin.y;
            flights.push_back({std::move(snapshot), target});
        }
        if (view) {
            view->setIsGrabbed(false);
            view->setIsOverlapping(false);
        }
        // The view can be given back only after its picture has been taken above.
        if (_icons._homescreenIconViewMap)
            _icons._homescreenIconViewMap->recycleViewForIcon(icon);
        folder->addIcon(icon);
    }
    const std::weak_ptr<KSIconDragAndDrop> weakSelf = _icons.sharedPart(*this);
    // Holds the folder, its view and the pictures strongly, so coalescing is ended and the
    // pictures are removed even if this object is gone by then; only the steps that need the
    // object are skipped.
    const auto finish = [weakSelf, folder, folderIcon, folderView, flights, openFolderOnFinish,
                         completion](bool) {
        if (folderView)
            folderView->setAllowJitter(true);
        for (const auto& flight : flights)
            flight.snapshot->removeFromSuperview();
        // Balances the start above with the same request ID. The pictures are already off, and the
        // forced reload shows the icons as real miniatures.
        folder->stopCoalescingContentChangesForRequestIDForceReload(KSIconIntoFolderCoalesceID, true);
        if (const auto self = weakSelf.lock()) {
            self->restoreScrollingAndRotationAfterUngrab();
            if (openFolderOnFinish) {
                self->_icons.pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr,
                                                                                     true, nullptr);
            }
        }
        if (completion)
            completion();
        // Last, after the opening was requested and the completion has run. The weak pointer is
        // locked anew here, apart from the lock taken before the completion.
        if (const auto self = weakSelf.lock())
            self->_icons._setAnimatingFolderCreation(false);
    };
    if (!flights.empty()) {
        // Two icons take 1 * 0.2 + 0.5 = 0.7 s. Keyframe times are fractions of that: the second
        // starts at 0.2 / 0.7, about 0.29, and lasts about 0.71, so it ends exactly at 1.
        const double total =
            static_cast<double>(flights.size() - 1) * kFolderFlyInStagger + kFolderFlyInDuration;
        TKView::animateKeyframesWithDurationDelayOptionsAnimationsCompletion(
            total, 0, 0,
            [flights, total] {
                for (std::size_t index = 0; index < flights.size(); ++index) {
                    TKView::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(
                        static_cast<double>(index) * kFolderFlyInStagger / total,
                        kFolderFlyInDuration / total,
                        [snapshot = flights[index].snapshot, target = flights[index].target] {
                            // The transform goes back to identity before the frame is set, so the
                            // miniature frame is not scaled by the lifted look.
                            snapshot->setTransform(AffineTransform());
                            snapshot->setFrame(target);
                        });
                }
            },
            finish);
    }
    // The recipient has served its purpose; clearing it fades its glow while the icons fly in.
    setRecipientIconDuration(nullptr, kFolderFlyInDuration);
    if (openFolderOnFinish)
        _icons._setAnimatingFolderCreation(true);
    // Has to come after the flag is set above: finish clears the flag, and run earlier it would
    // leave it on.
    if (flights.empty())
        finish(true);
}

void KSIconDragAndDrop::_dropIconWithInsertionPath(const std::shared_ptr<KSIcon>& icon,
                                                   const KSIndexPath& path) {
    // An ordinary drop: the icon is placed at once, and the landing only has to report that it has
    // finished.
    const std::weak_ptr<KSIconDragAndDrop> weakSelf = _icons.sharedPart(*this);
    _flyIconToInsertionPathLanded(icon, path, [weakSelf, icon] {
        if (const auto self = weakSelf.lock())
            self->_iconDropDidFinish(icon);
    });
}

// An engaged _droppedIconsInToOrOutOfFolder marks a batch in progress, and the counter holds its
// flights still in the air. While a batch is open this does nothing, so another drop joins it
// without resetting the count.
void KSIconDragAndDrop::_beginDroppingIconsInOrOutOfFolder() {
    if (_droppedIconsInToOrOutOfFolder)
        return;
    _droppedIconsInToOrOutOfFolder.emplace();
    _numberOfDroppedIconsAnimatingIntoOrOutOfFolder = 0;
}

// Reserves the slot with a placeholder of the icon's own and flies the view there inside a clip.
// The icon itself enters the folder's model only when the whole batch has landed.
void KSIconDragAndDrop::_dropIconIntoOpenFolderWithInsertionPath(const std::shared_ptr<KSIcon>& icon,
                                                                 const KSIndexPath& path) {
    // Only the first drop of a batch starts coalescing, and the folder is remembered so that the
    // end of the batch stops it on that same folder, even if another has been opened since.
    if (!_droppedIconsInToOrOutOfFolder) {
        _beginDroppingIconsInOrOutOfFolder();
        const auto open = _icons.openFolderController();
        const auto folder = open ? open->folder() : nullptr;
        if (folder)
            folder->startCoalescingContentChangesWithRequestID(KSIconIntoFolderCoalesceID);
        _droppedIconsFolder = folder;
    }
    const auto view = _icons._mappedIconView(icon);
    const auto content = _icons.contentView();
    if (view) {
        TKView::animateWithDurationAnimations(kDragAnimationDuration, [view] {
            view->setIsGrabbed(false);
            view->setIsOverlapping(false);
        });
    }
    const std::size_t pending = _droppedIconsInToOrOutOfFolder->size();
    // This placeholder belongs to the one icon, unlike the shared one for the grabbed icon, so
    // several icons can hold slots at the same time.
    _icons.placement().insertIconAtIndexPathMoveNow(KSPlaceholderIcon::placeholderForIcon(icon), path, false);
    _droppedIconsInToOrOutOfFolder->push_back(icon);
    ++_numberOfDroppedIconsAnimatingIntoOrOutOfFolder;
    // The flight is clipped to the open folder, stretched to the edge of the
    // screen on the side the icon comes from.
    std::shared_ptr<TKView> clip;
    const auto open = _icons.openFolderController();
    const auto folderView = open ? open->contentView() : nullptr;
    const auto list = _icons.dropDestinationIconList();
    if (view && content && folderView && list) {
        // Converted from the folder's view to the content view and then, with nullptr, to window
        // coordinates, where it can be compared with the icon's frame.
        Rect frame =
            content->convertRectToView(folderView->convertRectToView(folderView->bounds(), content), nullptr);
        const Rect iconFrame =
            view->superview() ? view->superview()->convertRectToView(view->frame(), nullptr) : view->frame();
        if (iconFrame.minY() < frame.minY()) {
            // The height grows before the origin is zeroed, which keeps the bottom edge in place:
            // y 100 with height 300 becomes y 0 with height 400.
            frame.size.height += frame.origin.y;
            frame.origin.y = 0;
        } else if (iconFrame.maxY() > frame.maxY()) {
            // Stretches down to the screen's lower edge while the top stays: on a screen 800 high,
            // y 100 gives a height of 700.
            frame.size.height = TKScreen::mainScreen()->bounds().size.height - frame.origin.y;
        }
        clip = std::make_shared<TKView>(content->convertRectFromView(frame, nullptr));
        clip->setClipsToBounds(true);
        content->addSubview(clip);
        const std::size_t free = list->firstFreeSlotIndex();
        const std::size_t slot = (free == KSNotFound ? list->maxIcons() : free) + pending;
        const Point origin = list->convertPointToView(list->originForIconAtIndex(slot), clip);
        const Point center =
            view->superview() ? view->superview()->convertPointToView(view->center(), clip) : view->center();
        // The centre was converted while the view still had its old parent. Setting it again after
        // the move lets the flight start where the icon was seen.
        clip->addSubview(view);
        view->setIconPosition(center);
        const Size size = view->bounds().size;
        // Slot origins are corners but the animation moves centres, so half the size is added:
        // origin (20, 40) with size 60 by 80 gives (50, 80).
        const Point target{origin.x + size.width / 2, origin.y + size.height / 2};
        const std::weak_ptr<KSIconDragAndDrop> weakSelf = _icons.sharedPart(*this);
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            _icons.hasAnimatingFolder() ? kDroppedIconFlightDuration : kDragAnimationDuration, 0, 0,
            [view, target] { view->setCenter(target); },
            [weakSelf, view, clip, content](bool) {
                // Back out of the clip first, so the placement finds it where the others are.
                if (view->superview() == clip) {
                    // Converted before the move to the content view, as the centre is still in the
                    // clip's coordinates.
                    const Point center = clip->convertPointToView(view->center(), content);
                    content->addSubview(view);
                    view->setIconPosition(center);
                }
                clip->removeFromSuperview();
                if (const auto self = weakSelf.lock())
                    self->_droppedIconDidLandAtLocation(KSDroppedIconsLocation::IntoOpenFolder);
            });
        // The flight's completion reports the landing; falling through would count this icon as
        // landed twice.
        return;
    }
    // Nothing on screen to fly: the icon lands at once.
    _droppedIconDidLandAtLocation(KSDroppedIconsLocation::IntoOpenFolder);
}

// Lands the icon on the root page behind a folder that is still closing. A placeholder holds the
// slot while the view flies, and the batch is placed only after both the flight and the folder's
// animation are over.
void KSIconDragAndDrop::_dropIconOutOfClosingFolderWithInsertionPath(const std::shared_ptr<KSIcon>& icon,
                                                                     const KSIndexPath& path) {
    _beginDroppingIconsInOrOutOfFolder();
    const auto view = _icons._mappedIconView(icon);
    const auto content = _icons.contentView();
    // Keeps the flying icon above the folder that is closing beneath it.
    if (view && content)
        content->bringSubviewToFront(view);
    std::size_t listIndex = KSIconIndexPathListIndex(path);
    std::size_t iconIndex = KSIconIndexPathIconIndex(path);
    const auto page = _icons.currentRootIconList();
    // Dropped on the closing folder's own slot, the icon takes the one after it.
    const auto folderIcon = _icons.closingFolder() ? _icons.closingFolder()->icon() : nullptr;
    const auto folderPath = folderIcon ? _icons.placement().indexPathOfIcon(folderIcon) : std::nullopt;
    // With 24 slots to a page, a closing folder in slot 23 gives 24, which is past the end, so the
    // target becomes slot 0 of the next list.
    if (folderPath && *folderPath == path) {
        ++iconIndex;
        if (page && iconIndex >= page->maxIcons()) {
            ++listIndex;
            iconIndex = 0;
        }
    }
    const auto root = _icons.rootFolder();
    // Past the last permitted list no placeholder is inserted. The batch then finds no path for
    // this icon and puts it on the current page.
    if (root && listIndex < root->maxListCount()) {
        _icons.placement().insertIconAtIndexPathMoveNow(KSPlaceholderIcon::placeholderForIcon(icon),
                                                        {listIndex, iconIndex}, false);
        _icons.placement().layoutIconListsDominoForceRelayout(kDroppedIconFlightDuration, true, true);
    }
    _droppedIconsInToOrOutOfFolder->push_back(icon);
    ++_numberOfDroppedIconsAnimatingIntoOrOutOfFolder;
    const std::weak_ptr<KSIconDragAndDrop> weakSelf = _icons.sharedPart(*this);
    const auto landed = [weakSelf](bool) {
        if (const auto self = weakSelf.lock())
            self->_droppedIconDidLandAtLocation(KSDroppedIconsLocation::OutOfClosingFolder);
    };
    // With nothing to animate the icon counts as landed at once, though its placement still waits
    // for the folder to finish.
    if (!view || !content || !page) {
        landed(true);
        return;
    }
    // Measured on the current page whichever list was chosen.
    Point origin = page->convertPointToView(page->originForIconAtIndex(iconIndex), content);
    // The slot lies on the next page, one screen to the right.
    if (listIndex > KSIconIndexPathListIndex(path))
        origin.x += TKScreen::mainScreen()->bounds().size.width;
    const Size size = view->bounds().size;
    const Point target{origin.x + size.width / 2, origin.y + size.height / 2};
    TKView::animateWithDurationAnimations(kDragAnimationDuration, [view] {
        view->setIsGrabbed(false);
        view->setIsOverlapping(false);
    });
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        kDroppedIconFlightDuration, 0, 0, [view, target] { view->setCenter(target); }, landed);
}

// Called once for each icon of a batch, whether it flew or not. The last one to land sets off the
// placement of them all.
void KSIconDragAndDrop::_droppedIconDidLandAtLocation(KSDroppedIconsLocation location) {
    if (_numberOfDroppedIconsAnimatingIntoOrOutOfFolder > 0)
        --_numberOfDroppedIconsAnimatingIntoOrOutOfFolder;
    moveDroppedIconsToLocationIfLanded(location);
}

void KSIconDragAndDrop::moveDroppedIconsToLocationIfLanded(KSDroppedIconsLocation location) {
    // A call made while flights are up or a folder animates moves nothing and keeps the batch, so
    // it takes another call after the animation to place the icons.
    if (!_droppedIconsInToOrOutOfFolder || _numberOfDroppedIconsAnimatingIntoOrOutOfFolder > 0 ||
        _icons.hasAnimatingFolder()) {
        return;
    }
    _moveDroppedIconsToLocation(location);
}

// Swaps each icon's placeholder for the icon itself, then tidies the lists and restores rotation.
// It does not check for flights, so it is to be reached through
// moveDroppedIconsToLocationIfLanded.
void KSIconDragAndDrop::_moveDroppedIconsToLocation(KSDroppedIconsLocation location) {
    if (!_droppedIconsInToOrOutOfFolder)
        return;
    const std::vector<std::shared_ptr<KSIcon>> dropped = std::move(*_droppedIconsInToOrOutOfFolder);
    // Moving the vector out leaves the optional engaged, so the reset is what ends the batch. It
    // comes before the loop, whose notifications may start another drop; that drop then opens a
    // batch of its own.
    _droppedIconsInToOrOutOfFolder.reset();
    _numberOfDroppedIconsAnimatingIntoOrOutOfFolder = 0;
    const bool out = location == KSDroppedIconsLocation::OutOfClosingFolder;
    const auto root = _icons.rootFolder();
    for (const auto& icon : dropped) {
        const auto view = _icons._mappedIconView(icon);
        if (view)
            view->setAllowJitter(true);
        // The placeholder is found by an identifier derived from the icon. Its path is kept past
        // the removal below, which leaves a gap so that the slot number still holds.
        const auto placeholderPath =
            root
                ? root->indexPathForNodeIdentifier(KSPlaceholderIcon::placeholderNodeIdentifierForIcon(*icon))
                : std::nullopt;
        if (placeholderPath) {
            if (const auto placeholder =
                    std::dynamic_pointer_cast<KSIcon>(root->iconAtIndexPath(*placeholderPath))) {
                _icons.placement().removeIconCompactFolder(placeholder,
                                                           KSIconPlacement::FolderCompaction::LeaveGap);
            }
        }
        std::shared_ptr<KSIconListView> list;
        if (out) {
            // The icon goes to the page that holds its placeholder, which need not be the current
            // one: a drop beside the closing folder may have spilled onto the next page.
            if (placeholderPath)
                list = _icons.rootIconListAtIndex(
                    static_cast<std::int64_t>(KSIconIndexPathListIndex(*placeholderPath)));
            if (!list)
                list = _icons.currentRootIconList();
        } else {
            list = _icons.dropDestinationIconList();
        }
        if (list) {
            // The placeholder's slot when it stood in this list, else the list's first free one.
            std::size_t index = list->firstFreeSlotOrLastSlotIndex();
            // The path is used only if it runs through this list: with the list's model at {0, 5,
            // 1} and the placeholder at {0, 5, 1, 3}, the element at position 3 gives slot 3. For
            // a placeholder elsewhere the slot number would mean nothing here.
            if (placeholderPath && list->model()) {
                const auto modelPath = root->indexPathForNodeIdentifier(list->model()->nodeIdentifier());
                if (modelPath && modelPath->size() < placeholderPath->size() &&
                    std::equal(modelPath->begin(), modelPath->end(), placeholderPath->begin())) {
                    index = (*placeholderPath)[modelPath->size()];
                }
            }
            if (view)
                _icons.placement().moveIconFromWindowToIconList(icon, list);
            _icons.placement().insertIconIntoListViewIconIndexMoveNow(icon, list, index, true);
        } else {
            _icons.placement().recycleAndPurgeViewForIcon(icon);
            icon->purgeCachedImages();
        }
        // Reported after the icon has been placed, so observers of the notification find it in its
        // list.
        _iconDropDidFinish(icon);
    }
    if (out) {
        compactRootListsAfterFolderCloseWithAnimation(true);
    } else if (const auto folder = std::exchange(_droppedIconsFolder, {}).lock()) {
        // Ends the coalescing begun by the batch's first drop. The exchange empties the weak
        // pointer, so the next batch cannot act on this folder by mistake.
        folder->stopCoalescingContentChangesForRequestID(KSIconIntoFolderCoalesceID);
        const std::weak_ptr<KSIconDragAndDrop> weakSelf = _icons.sharedPart(*this);
        TKView::animateWithDurationAnimations(kDroppedIconsCompactDuration, [weakSelf, folder] {
            if (const auto self = weakSelf.lock())
                self->_icons.placement().compactIconsInIconListsInFolderMoveNowLimitToIconList(folder, true,
                                                                                               nullptr);
        });
    }
    restoreScrollingAndRotationAfterUngrab();
}

// When animated, the model is compacted without moving views and the layout call animates them;
// otherwise compaction moves them directly and no layout follows.
void KSIconDragAndDrop::compactRootListsAfterFolderCloseWithAnimation(bool animated) {
    const auto root = _icons.rootFolder();
    _icons.placement().compactIconsInIconListsInFolderMoveNowLimitToIconList(root, !animated, nullptr);
    if (animated)
        _icons.placement().layoutIconListsDominoForceRelayout(kDroppedIconsCompactDuration, true, true);
    const std::int64_t page = _icons.currentIconListIndex();
    // The today page has index -1, so every page below 1 starts the fix-up at the first list.
    _icons.placement().fixupBouncedIconsInFolderStartingWithIndex(
        root, page > 0 ? static_cast<std::size_t>(page) : 0);
    // The root lists themselves are compacted only outside editing; during editing they stay as
    // they are.
    if (!_icons.isEditing())
        _icons.placement().compactRootIconLists();
}

void KSIconDragAndDrop::moveGrabbedPlaceholderToIconList(const std::shared_ptr<KSIconListView>& list) {
    if (!list)
        return;
    // Removed first, so that when the placeholder already stands in this list its own slot counts
    // as free in the search below.
    _icons.placement().removeIconCompactFolder(grabbedPlaceholder(),
                                               KSIconPlacement::FolderCompaction::LeaveGap);
    _icons.placement().insertIconIntoListViewIconIndexMoveNow(grabbedPlaceholder(), list,
                                                              list->firstFreeSlotOrLastSlotIndex(), false);
}

// Puts the icon into its list right away and animates only the change out of the lifted look.
// Without a list view the failure is logged, but the landing still runs, so the drop is still
// reported as finished.
void KSIconDragAndDrop::_flyIconToInsertionPathLanded(const std::shared_ptr<KSIcon>& icon,
                                                      const KSIndexPath& path,
                                                      std::function<void()> onLanded) {
    const auto view = _icons._mappedIconView(icon);
    const std::weak_ptr<KSIconDragAndDrop> weakSelf = _icons.sharedPart(*this);
    std::shared_ptr<KSIconListView> listView;
    KSIndexPath relative;
    _icons.placement().getListViewFolderRelativePathForIndexPath(&listView, nullptr, &relative, path);
    if (listView) {
        _icons.placement().moveIconFromWindowToIconList(icon, listView);
        _icons.placement().insertIconIntoListViewIconIndexMoveNow(icon, listView,
                                                                  KSIconIndexPathIconIndex(relative), false);
    } else {
        KSLogIcon().error("No list view to drop %@ into", icon->description());
    }
    const auto landed = [weakSelf, icon, view, onLanded = std::move(onLanded)](bool) {
        const auto self = weakSelf.lock();
        // With the owner gone, onLanded is dropped as well.
        if (!self)
            return;
        // If the icon was grabbed again before it landed, its view belongs to the new drag, and
        // turning jitter on would disturb that. The callback still runs, as this drop is over
        // either way.
        if (view && icon != self->_grabbedIcon) {
            view->setIcon(icon);
            view->setAllowJitter(true);
            // Read at landing, since editing may have ended during the flight.
            view->setIsEditing(self->_icons.isEditing());
        }
        self->restoreScrollingAndRotationAfterUngrab();
        onLanded();
    };
    if (!view) {
        landed(true);
        return;
    }
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        kDragAnimationDuration, 0, 0,
        [view] {
            view->setIsGrabbed(false);
            view->setIsOverlapping(false);
        },
        landed);
}

// True from release until the drop is reported as finished; null is never dropping.
bool KSIconDragAndDrop::isDroppingIcon(const std::shared_ptr<KSIcon>& icon) const {
    return icon && std::find(_droppedIconsAnimatingIntoPlace.begin(), _droppedIconsAnimatingIntoPlace.end(),
                             icon) != _droppedIconsAnimatingIntoPlace.end();
}

void KSIconDragAndDrop::_iconDropDidFinish(const std::shared_ptr<KSIcon>& icon) {
    // The old count separates a call that emptied the list from one that found it empty, so the
    // postponed relayout is asked for once, when the last icon is down.
    const std::size_t before = _droppedIconsAnimatingIntoPlace.size();
    if (const auto found =
            std::find(_droppedIconsAnimatingIntoPlace.begin(), _droppedIconsAnimatingIntoPlace.end(), icon);
        found != _droppedIconsAnimatingIntoPlace.end()) {
        // Erases a single entry: an icon grabbed and dropped again before its first landing is
        // listed twice and still counts as dropping after one of them.
        _droppedIconsAnimatingIntoPlace.erase(found);
    }
    // Posted even if the icon was not listed, and after the erase, so an observer calling
    // isDroppingIcon sees the new state.
    NotificationCenter::defaultCenter()->post(kDidFinishDroppingNotification, icon);
    if (before != 0 && _droppedIconsAnimatingIntoPlace.empty() && _icons.needsRelayout()) {
        KSLogCommon().log("KSIconController: requesting delayed relayout because folder finished animating.");
        _icons.relayout();
    }
}

// Turns the home screen window's autorotation back on and forces an orientation update. Without a
// root interface or window it does nothing.
void KSIconDragAndDrop::restoreScrollingAndRotationAfterUngrab() {
    const auto& root = KSShellServices::current().homeScreen().homeScreenRootInterface();
    const auto window = root ? root->homeScreenWindow() : nullptr;
    if (window)
        window->setAutorotatesForceUpdateInterfaceOrientation(true, true);
}

// --- The drag

void KSIconDragAndDrop::noteGrabbedIconLocationChangedWithTouch(const std::shared_ptr<TKTouch>& touch) {
    // A move can only clear the recipient; choosing one is left to a pause of the drag, so icons
    // passed quickly do not light up.
    if (!_grabbedIcon)
        return;
    setLastTouch(touch);
    const auto folderController = _icons.currentFolderController();
    if (!folderController)
        return;
    auto list = folderController->iconListViewForTouch(touch);
    if (!list)
        list = folderController->currentIconListView();
    // While the pages scroll or a folder moves, the icon under the touch is not yet where it shows.
    if (list && !_icons.isScrolling() && !_icons.hasAnimatingFolder() && _recipientIcon) {
        KSIconProposedOrder order = KSIconProposedOrder::Unchanged;
        const auto icon =
            list->iconAtPointIndexProposedOrder(touch->locationInView(list), nullptr, &order, _grabbedIcon);
        // The recipient stays only while the touch overlaps that very icon. Sliding to its edge,
        // where the order becomes before or after, clears it as well as leaving it does.
        if (icon != _recipientIcon || order != KSIconProposedOrder::Overlapping) {
            setRecipientIconDuration(nullptr, kDragAnimationDuration);
        }
    }
    if (_icons._rootFolderController())
        _icons._rootFolderController()->noteGrabbedIconLocationDidChangeWithTouch(_grabbedIcon, touch);
}

void KSIconDragAndDrop::noteUserIsInteractingWithIcons() {
    if (_icons._rootFolderController())
        _icons._rootFolderController()->noteUserIsInteractingWithIcons();
}

bool KSIconDragAndDrop::folderControllerDraggedIconDidPauseAtLocationInListView(
    KSFolderController& controller, const Point& location, const std::shared_ptr<KSIconListView>& listView) {
    // Returns true only if the placeholder changed its slot. A pause over the middle of an icon
    // makes it the recipient instead, and a pause beside one moves the gap there.
    if (!_grabbedIcon) {
        KSLogIcon().info("ERROR: We have no grabbed icon!");
        return false;
    }
    // While a folder opens or closes the icons under the touch are not yet
    // where they show; the drag is looked at again once it has ended.
    if (!listView || _icons.hasAnimatingFolder())
        return false;
    std::size_t index = KSNotFound;
    KSIconProposedOrder order = KSIconProposedOrder::Unchanged;
    const auto icon = listView->iconAtPointIndexProposedOrder(location, &index, &order, _grabbedIcon);
    if (index == KSNotFound)
        return false;
    if (icon && !icon->isPlaceholder()) {
        KSLogIcon().info("Paused over icon index = %lu; order = %@ (%d); icon = %@",
                         static_cast<unsigned long>(index),
                         _icons._debugStringForIconOrder(static_cast<std::int64_t>(order)),
                         static_cast<int>(order), icon->description());
    }
    if (order == KSIconProposedOrder::Unchanged)
        return false;
    if (order == KSIconProposedOrder::Overlapping) {
        // Only a new recipient restarts the spring-load countdown. Further pauses over the same
        // icon let it run on, or it might never fire.
        if (icon != _recipientIcon) {
            KSLogIcon().info("Updating recipient icon");
            // Has to precede the timer reset: changing the recipient cancels the timer, and the
            // reset decides by the new recipient.
            setRecipientIconDuration(icon, kDragAnimationDuration);
            _resetFolderSpringloadTimer();
        }
        return false;
    }
    const auto model = listView->model();
    const std::size_t placeholder = model ? model->indexForIcon(grabbedPlaceholder().get()) : KSNotFound;
    const std::size_t columns = listView->iconColumnsForCurrentOrientation();
    // Without columns the index itself is used, which avoids a division by zero.
    const std::size_t column = columns == 0 ? index : index % columns;
    if (placeholder != KSNotFound) {
        // Removing the placeholder shifts later icons back by one. With 4 columns, the placeholder
        // at 2 and a pause before icon 6, the icon moves to 5, so the target is 5. At the start of
        // a row the index stays, or the gap would jump to the row above.
        if (order == KSIconProposedOrder::Before && column != 0 && placeholder < index) {
            --index;
        } else if (order == KSIconProposedOrder::After && placeholder > index && column != columns - 1) {
            // With the placeholder at 9, a pause after icon 5 gives slot 6. In the last column, at
            // index 7, it stays 7, as 8 would already be on the next row.
            ++index;
        }
    }
    // Already in that slot: stopping here spares the lists a needless removal and layout.
    if (placeholder == index)
        return false;
    KSLogIcon().info("Removing placeholder icon");
    // Remove, compact, insert: the index worked out above assumes that the old gap has closed
    // before the placeholder goes in again.
    _icons.placement().removeIconCompactFolder(grabbedPlaceholder(),
                                               KSIconPlacement::FolderCompaction::LeaveGap);
    _icons.placement().compactIconsInIconListsInFolderMoveNowLimitToIconList(controller.folder(), false,
                                                                             nullptr);
    _icons.placement().insertIconIntoListViewIconIndexMoveNow(grabbedPlaceholder(), listView, index, false);
    return true;
}

bool KSIconDragAndDrop::folderControllerDraggedIconDidMoveFromListViewToListView(
    KSFolderController& controller, const std::shared_ptr<KSIconListView>& from,
    const std::shared_ptr<KSIconListView>& to) {
    const auto folder = controller.folder();
    if (!to)
        return true;
    // The placeholder has already reached the target list, so only the gaps are closed.
    if (to->containsIcon(grabbedPlaceholder().get())) {
        _icons.placement().compactIconsInIconListsInFolderMoveNowLimitToIconList(folder, true, nullptr);
        return true;
    }
    // Stays KSNotFound when the placeholder is not in this folder, and then nothing is inserted
    // below.
    std::size_t slot = KSNotFound;
    if (folder && folder->indexPathForIcon(*grabbedPlaceholder())) {
        slot = to->firstFreeSlotIndex();
        if (slot == KSNotFound) {
            const auto icons = to->icons();
            // A full list gives up its last slot, 23 of 24 for instance, unless a folder icon
            // stands at its end; then the placeholder stays where it was.
            slot = !icons.empty() && icons.back()->isFolderIcon() ? KSNotFound : to->maxIcons() - 1;
        }
        // Removed only once a new slot is known, so the placeholder is never left without a place.
        if (slot != KSNotFound)
            _icons.placement().removeIconCompactFolder(grabbedPlaceholder(),
                                                       KSIconPlacement::FolderCompaction::LeaveGap);
    }
    _icons.placement().compactIconsInIconListsInFolderMoveNowLimitToIconList(folder, false, from);
    const std::int64_t page = controller.currentPageIndex();
    _icons.placement().fixupBouncedIconsInFolderStartingWithIndex(
        folder, page < 0 ? 0 : static_cast<std::size_t>(page));
    if (slot != KSNotFound)
        _icons.placement().insertIconIntoListViewIconIndexMoveNow(grabbedPlaceholder(), to, slot, false);
    return true;
}

bool KSIconDragAndDrop::folderControllerDraggedIconMightDropFromListView(
    KSFolderController& controller, const std::shared_ptr<KSIconListView>& listView) {
    // Parks the placeholder at the end of its own list while the drag might leave the folder.
    // False means that it was not in this list and nothing changed.
    if (!listView || !listView->containsIcon(grabbedPlaceholder().get()))
        return false;
    _icons.placement().removeIconCompactFolder(grabbedPlaceholder(),
                                               KSIconPlacement::FolderCompaction::LeaveGap);
    _icons.placement().compactIconsInIconListsInFolderMoveNowLimitToIconList(controller.folder(), false,
                                                                             listView);
    _icons.placement().insertIconIntoListViewIconIndexMoveNow(
        grabbedPlaceholder(), listView, listView->firstFreeSlotOrLastSlotIndex(), false);
    return true;
}

// Remembers the folder before closing it, so that a release with no placeholder slot can send the
// icon back there.
void KSIconDragAndDrop::folderControllerDraggedIconShouldDropFromListView(KSFolderController& controller) {
    _grabbedIconSourceFolder = controller.folder();
    _icons.popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, nullptr);
}

// --- The recipient and spring-loading

void KSIconDragAndDrop::setRecipientIconDuration(std::shared_ptr<KSIcon> icon, double duration) {
    // Moves the glow and the overlapping look from the old recipient to the new one. An icon
    // outside the root folder counts as null, so a new folder's icon has to be placed before it is
    // passed in.
    const auto root = _icons.rootFolder();
    if (icon && !(root && root->containsNodeIdentifier(icon->nodeIdentifier())))
        icon = nullptr;
    if (icon == _recipientIcon)
        return;
    // Each change of recipient ends the countdown for the old one. Starting a new one is left to
    // the caller.
    _cancelFolderSpringloadTimer();
    const std::shared_ptr<KSIcon> old = std::exchange(_recipientIcon, icon);
    const auto newView = _icons._mappedIconView(icon);
    const auto oldView = _icons._mappedIconView(old);
    const auto grabbedView = _icons._mappedIconView(_grabbedIcon);
    if (newView)
        newView->prepareDropGlow();
    // The grabbed icon stays on top of the recipient it hovers over.
    if (grabbedView && grabbedView->superview())
        grabbedView->superview()->bringSubviewToFront(grabbedView);
    const bool overlapping = icon != nullptr;
    // Starting from the current state lets quick changes of recipient take over from a fade still
    // running.
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, TKViewAnimationOptionBeginFromCurrentState,
        [oldView, newView, grabbedView, overlapping] {
            if (oldView) {
                oldView->setIsOverlapping(false);
                oldView->showDropGlow(false);
            }
            if (newView) {
                newView->setIsOverlapping(true);
                newView->showDropGlow(true);
            }
            if (grabbedView)
                grabbedView->setIsOverlapping(overlapping);
        },
        [weakSelf = std::weak_ptr<KSIconDragAndDrop>(_icons.sharedPart(*this)), old](bool) {
            const auto self = weakSelf.lock();
            // The old icon may have become the recipient again during the fade, and then its glow
            // has to stay.
            if (!self || !old || old == self->_recipientIcon)
                return;
            if (const auto view = self->_icons._mappedIconView(old))
                view->removeDropGlow();
        });
}

void KSIconDragAndDrop::_cancelFolderSpringloadTimer() {
    if (const auto timer = std::exchange(_folderSpringloadTimer, nullptr))
        timer->invalidate();
}

// Starts the countdown afresh. A full folder gets none, as it could not take the icon; an
// application's icon does, because it can become a folder.
void KSIconDragAndDrop::_resetFolderSpringloadTimer() {
    _cancelFolderSpringloadTimer();
    const auto folder = _recipientIcon && _recipientIcon->isFolderIcon() ? _recipientIcon->folder() : nullptr;
    if (folder && folder->isFull())
        return;
    _folderSpringloadTimer = std::make_shared<SWTimer>("KSIconControllerFolderSpringload");
    const std::weak_ptr<KSIconDragAndDrop> weakSelf = _icons.sharedPart(*this);
    _folderSpringloadTimer->scheduleWithFireIntervalQueueHandler(kFolderSpringloadDelay,
                                                                 DispatchQueue::main(), [weakSelf](SWTimer&) {
                                                                     if (const auto self = weakSelf.lock()) {
                                                                         self->folderSpringloadTimerFired();
                                                                     }
                                                                 });
}

// Only announces the opening with a blink; the folder opens in animationDidStopFinished. Without a
// glow there is nothing to blink, and so nothing opens.
void KSIconDragAndDrop::folderSpringloadTimerFired() {
    _cancelFolderSpringloadTimer();
    const auto view = _icons._mappedIconView(_recipientIcon);
    const auto glow = view ? view->dropGlow() : nullptr;
    if (!glow)
        return;
    auto blink = TKBasicAnimation::animationWithKeyPath("opacity");
    blink->setFromValue(1.0);
    blink->setToValue(0.5);
    blink->setDuration(0.1);
    blink->setTimingFunction(TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseInEaseOut));
    blink->setBeginTime(0);
    // Each repeat fades for 0.1 s and returns for 0.1 s, so the blink lasts 2 * 0.2 = 0.4 s.
    blink->setRepeatCount(2);
    blink->setAutoreverses(true);
    blink->setDelegate(std::weak_ptr<TKAnimationDelegate>(_icons.sharedPart(*this)));
    glow->layer()->addAnimationForKey(blink, kSpringloadBlinkKey);
}

void KSIconDragAndDrop::animationDidStopFinished(const std::shared_ptr<TKAnimation>&, bool finished) {
    // The folder opens under the dragged icon, which stays lifted over it; an
    // application's icon first becomes a folder holding it.
    if (!finished || !_grabbedIcon || !_recipientIcon)
        return;
    std::shared_ptr<KSIcon> folderIcon = _recipientIcon;
    if (!folderIcon->isFolderIcon()) {
        const auto recipient = folderIcon;
        folderIcon = createNewFolderFromRecipientIconGrabbedIcon(recipient, _grabbedIcon)->icon();
        // Only the recipient goes in, since the grabbed icon is still held. Without animation
        // there are no flights, so the folder is asked to open before this call returns.
        addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete({recipient}, folderIcon, false, true,
                                                                 nullptr);
    } else {
        // Cleared before opening, since a release looks at the recipient first and would drop onto
        // the folder's icon instead of into the open folder.
        setRecipientIconDuration(nullptr, kDragAnimationDuration);
        _icons.pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, true, nullptr);
    }
    // The steps above may have raised other views, so the held icon is brought back to the top.
    if (const auto view = _icons._mappedIconView(_grabbedIcon); view && view->superview()) {
        view->superview()->bringSubviewToFront(view);
    }
}

// --- New folders

std::string KSIconDragAndDrop::_proposedFolderNameForGrabbedIconRecipientIcon(const KSIcon& grabbed,
                                                                              const KSIcon& recipient) {
    // Looks for a title that both icons offer, trying pairs by the sum of their positions, so that
    // one high in both lists wins. With {Games, Puzzles} and {Puzzles, Games}, sum 0 has no match
    // and sum 1 first compares Games with Games. On equal sums the grabbed icon's earlier option
    // is preferred.
    const auto ours = grabbed.folderTitleOptions();
    const auto theirs = recipient.folderTitleOptions();
    const std::size_t a = ours.size();
    const std::size_t b = theirs.size();
    // The largest useful sum is (a - 1) + (b - 1). The test for a + b >= 2 keeps the unsigned
    // subtraction from wrapping round when there are fewer than two options in total.
    for (std::size_t sum = 0; a + b >= 2 && sum <= a + b - 2; ++sum) {
        for (std::size_t j = 0; j <= sum && j < a; ++j) {
            const std::size_t k = sum - j;
            if (k < b && ours[j] == theirs[k])
                return ours[j];
        }
    }
    if (const auto fallback = grabbed.folderFallbackTitle())
        return *fallback;
    if (const auto fallback = recipient.folderFallbackTitle())
        return *fallback;
    return KSIconLocalizedStringFromTable("Folder", "FolderNaming");
}

std::shared_ptr<KSFolder>
KSIconDragAndDrop::createNewFolderFromRecipientIconGrabbedIcon(const std::shared_ptr<KSIcon>& recipient,
                                                               const std::shared_ptr<KSIcon>& grabbed) {
    // The folder comes back empty: its icon takes the recipient's slot, but putting the two icons
    // in is left to the caller.
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(
        _icons.iconModelDelegate().maxListCountForFolders(),
        _icons.iconModelDelegate().maxIconCountForListInFolderClass(KSIconModelFolderClass::Folder));
    folder->setDisplayName(_proposedFolderNameForGrabbedIconRecipientIcon(*grabbed, *recipient));
    folder->setCancelable(true);
    const auto folderIcon = KSFolderIcon::withFolder(folder);
    std::shared_ptr<KSIconListView> listView;
    KSIndexPath relative;
    if (const auto path = _icons.placement().indexPathOfIcon(recipient))
        _icons.placement().getListViewFolderRelativePathForIndexPath(&listView, nullptr, &relative, *path);
    if (listView) {
        // The recipient's view stays on show, above the list, until it flies into the folder.
        _icons.placement().moveIconToContentView(recipient);
        listView->placeIconAtIndexMoveNowPop(folderIcon, KSIconIndexPathIconIndex(relative), true, false);
    } else if (const auto root = _icons.rootFolder()) {
        // With no list view to hold the slot, the folder icon is appended to the root folder, so
        // that it is in the model either way.
        root->addIcon(folderIcon);
    }
    // Needs the folder icon already placed, as icons outside the root folder are refused. The zero
    // duration switches the glow over from the recipient without a visible fade.
    setRecipientIconDuration(folderIcon, 0);
    // The change of recipient has just cleared this look on the old one, so it is set again for
    // the time until the icon enters the folder.
    if (const auto view = _icons._mappedIconView(recipient))
        view->setIsOverlapping(true);
    return folder;
}
