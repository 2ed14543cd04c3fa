/*
 * Places the icons of one list model in a grid of slots, using views from a view map. Changes mark
 * the layout stale; layoutIconsIfNeeded then moves the views, unless a layout delegate takes over,
 * and records the result so that an unchanged request moves nothing. Geometry runs from index to
 * one-based coordinate to origin, and back from a point to row, column and index. Between
 * preparing for a rotation and cleaning up after it, containers stand in for the icon views and
 * layout is suspended.
 */
#include "homescreen/KSIconListView.h"

#include "base/KSShellServices.h"
#include "homescreen/KSIconRotationContainer.h"

#include "base/KSDeviceClass.h"
#include "base/KSLog.h"
#include "base/KSMainScreenMetrics.h"
#include "base/KSScreenScale.h"
#include "foundation/LogFormat.h"
#include "icons/KSFolder.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSIconListModel.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSPlaceholderIcon.h"
#include "toolkit/TKFocusContainerGuide.h"
#include "toolkit/TKFocusGuide.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The signed form of KSNotFound, since coordinate fields are signed and also hold negative values.
constexpr std::int64_t kNotFound = static_cast<std::int64_t>(KSNotFound);

// Rows and columns in portrait; landscape swaps them.
struct Grid {
    std::size_t rows;
    std::size_t columns;
};

Grid portraitGrid() {
    // Taller phones fit a sixth row.
    return KSSharedDeviceClassIsPhone() && KSMainScreenHeight() > 568 ? Grid{6, 4} : Grid{5, 4};
}

// A coordinate field counted from the end when below 1, made zero-based.
std::int64_t zeroBased(std::int64_t value, std::int64_t count) { return value < 1 ? value + count : value - 1; }

} // namespace

KSIconCoordinate KSIconCoordinate::invalid() { return {kNotFound, kNotFound}; }

// One invalid field is enough to make the whole coordinate invalid.
bool KSIconCoordinate::isValid() const { return row != kNotFound && col != kNotFound; }

KSIconListView::KSIconListView(std::shared_ptr<KSIconListModel> model, TKInterfaceOrientation orientation,
                               std::shared_ptr<KSIconViewMap> viewMap)
    : _model(std::move(model)), _viewMap(std::move(viewMap)), _orientation(orientation),
      _pageContainerGuide(std::make_shared<TKFocusContainerGuide>()),
      _nextIconFocusGuide(std::make_shared<TKFocusGuide>()),
      _previousIconFocusGuide(std::make_shared<TKFocusGuide>()) {
    setAutoresizingMask(TKViewAutoresizingFlexibleHeight);
    for (const auto& guide : {_nextIconFocusGuide, _previousIconFocusGuide}) {
        // The guides to the neighbouring icons start disabled; the page container guide is added
        // as it is.
        guide->setEnabled(false);
        addLayoutGuide(guide);
    }
    addLayoutGuide(_pageContainerGuide);
}

void KSIconListView::setFrame(const Rect& frame) {
    // Read before the base call changes it. The guides depend on the size alone, so a mere move
    // leaves them in place.
    const Size oldSize = bounds().size;
    TKView::setFrame(frame);
    if (bounds().size != oldSize) layoutFocusGuides();
}

void KSIconListView::layoutFocusGuides() {
    const Rect bounds = this->bounds();
    _pageContainerGuide->setLayoutFrame(bounds);
    // Both guides lie outside the list, past its last corner and before its first. In a list of
    // 320 by 480 they stand at (320, 980) and (0, -500).
    _nextIconFocusGuide->setLayoutFrame(Rect::make(bounds.width(), bounds.height() + 500, 1, 1));
    _previousIconFocusGuide->setLayoutFrame(Rect::make(0, -500, 1, 1));
}

bool KSIconListView::_allowsFocusToLeaveViaHeading(TKFocusHeading) const { return false; }

const std::shared_ptr<KSIconViewMap>& KSIconListView::viewMap() const {
    // Looked up on first need and kept. If the home screen has no map yet the result is null and
    // the next call asks again, so callers check it.
    if (!_viewMap)
        _viewMap = KSShellServices::current().homeScreen().iconController()->homescreenIconViewMap();
    return _viewMap;
}

void KSIconListView::setModel(std::shared_ptr<KSIconListModel> model) {
    if (model == _model) return;
    // The old views are recycled while the old model can still name its icons; after the swap
    // nothing here would lead to them. Setting the same model again keeps its views.
    if (_model) {
        for (const auto& icon : _model->icons()) {
            if (const auto view = iconViewForIcon(icon)) viewMap()->recycleViewForIcon(icon);
        }
    }
    _removedIcons.clear();
    _model = std::move(model);
}

// Only finds a view that is already mapped, unlike the map's iconViewForIcon, which is called
// where a view has to be made.
std::shared_ptr<KSIconView> KSIconListView::iconViewForIcon(const std::shared_ptr<KSIcon>& icon) const {
    const auto& map = viewMap();
    return map ? map->mappedIconViewForIcon(icon) : nullptr;
}

void KSIconListView::removeAllIconAnimations() {
    for (const auto& icon : icons()) {
        if (const auto view = iconViewForIcon(icon)) {
            view->removeAllIconAnimations();
        }
    }
}

void KSIconListView::setIconsLabelAlpha(double alpha) {
    // Reaches just the views mapped at this moment; one made later does not get the alpha from
    // here.
    for (const auto& icon : icons()) {
        if (const auto view = iconViewForIcon(icon)) {
            view->setIconLabelAlpha(alpha);
        }
    }
}

void KSIconListView::layoutIconsNow() {
    // Without the mark layoutIconsIfNeeded would return at once. During a rotation the mark stays,
    // and the layout waits for the cleanup.
    setIconsNeedLayout();
    layoutIconsIfNeeded(0, false);
}

void KSIconListView::setLayoutDelegate(const std::shared_ptr<KSIconListLayoutDelegate>& delegate) {
    // The old delegate has to be checked before it is overwritten. When it goes, the list takes
    // back the placing of its icons and lays them out at once.
    const bool cleared = !delegate && _layoutDelegate.lock();
    _layoutDelegate = delegate;
    if (cleared) layoutIconsNow();
}

void KSIconListView::setLayoutReversed(bool reversed) {
    if (reversed == _layoutReversed) return;
    // The model keeps its order. _iconLayoutNow turns the order round for showing, and
    // iconAtPointIndex turns it back for a touched point.
    _layoutReversed = reversed;
    layoutIconsNow();
}

void KSIconListView::setWallpaperRelativeFrame(const Rect& frame) {
    if (frame == _wallpaperRelativeFrame) return;
    _wallpaperRelativeFrame = frame;
    // The views have not moved in the list, but their place on the wallpaper has. During a
    // rotation the containers need the same change, made without animation.
    for (const auto& subview : subviews()) {
        if (const auto view = std::dynamic_pointer_cast<KSIconView>(subview)) _updateWallpaperRelativeImageCenter(*view);
    }
    TKView::performWithoutAnimation([this] {
        for (const auto& container : _rotationContainers) {
            const Point center = container->iconImageCenter();
            container->setWallpaperRelativeImageCenter(
                {center.x + _wallpaperRelativeFrame.minX(), center.y + _wallpaperRelativeFrame.minY()});
        }
    });
}

void KSIconListView::prepareToRotateToInterfaceOrientation(TKInterfaceOrientation orientation) {
    KS_ASSERT(!_rotating, std::string("call to ") + __func__ + " when already rotating");
    // Must come before the flag is set, because layout does nothing while rotating. It brings the
    // views to their slots before the containers take over.
    layoutIconsIfNeeded(0, false);
    _rotating = true;
    const auto entries = _model ? _model->icons() : std::vector<std::shared_ptr<KSIcon>>{};
    const auto iconAt = [&](const KSIconCoordinate& coordinate, TKInterfaceOrientation in) -> std::shared_ptr<KSIcon> {
        // The same cell can show different icons before and after. With 4 columns upright and 6
        // across, row 2, column 1 is index 4 in one and 6 in the other. An index past the last
        // icon gives none.
        const std::size_t index = indexForCoordinateForOrientation(coordinate, in);
        return index < entries.size() ? entries[index] : nullptr;
    };
    // The larger count of each direction covers cells that exist in only one orientation: grids of
    // 6 by 4 and 4 by 6 are walked as 6 by 6.
    const auto columns = static_cast<std::int64_t>(std::max(_gridColumns(TKInterfaceOrientation::Portrait),
                                                            _gridColumns(TKInterfaceOrientation::LandscapeLeft)));
    const auto rows = static_cast<std::int64_t>(std::max(_gridMaxVisibleRows(TKInterfaceOrientation::Portrait),
                                                         _gridMaxVisibleRows(TKInterfaceOrientation::LandscapeLeft)));
    // Every list keeps its top left corner (rotationAnchor() is 0): rows and
    // columns count from there.
    const auto location = static_cast<KSIconLocation>(iconLocation());
    const Rect slot{{}, defaultIconSize()};
    for (std::int64_t row = 1; row <= rows; ++row) {
        for (std::int64_t col = 1; col <= columns; ++col) {
            const KSIconCoordinate coordinate{row, col};
            const auto startIcon = iconAt(coordinate, _orientation);
            const auto endIcon = iconAt(coordinate, orientation);
            // A cell with an icon at one end only still gets a container, so that icon can fade in
            // or out.
            if (!startIcon && !endIcon) continue;
            auto container = KSIconRotationContainer::make(slot, startIcon, endIcon, viewMap(), coordinate, location);
            // The starting place, worked out from the bounds as they are before the turn.
            container->setFrame({originForIconAtCoordinate(coordinate), slot.size});
            container->prepareToCrossfade();
            addSubview(container);
            _rotationContainers.push_back(std::move(container));
        }
    }
    for (const auto& icon : entries) {
        // A view that stands elsewhere, outside this list, is not pulled out of its parent.
        if (const auto view = iconViewForIcon(icon); view && view->superview().get() == this) view->removeFromSuperview();
    }
}

void KSIconListView::performRotationWithDuration(double duration) {
    if (!_rotating) return;
    for (const auto& container : _rotationContainers) {
        // The origin is worked out again from the bounds of this moment, so once the list has been
        // resized the same coordinate gives the new place. The wallpaper centre is set apart,
        // without animation.
        container->setFrame({originForIconAtCoordinate(container->coordinate()), container->frame().size});
        TKView::performWithoutAnimation([&] {
            const Point center = container->iconImageCenter();
            container->setWallpaperRelativeImageCenter(
                {center.x + _wallpaperRelativeFrame.minX(), center.y + _wallpaperRelativeFrame.minY()});
        });
        container->crossfadeWithDuration(duration);
    }
}

void KSIconListView::cleanupAfterRotation() {
    if (!_rotating) return;
    for (const auto& container : _rotationContainers) {
        if (const auto icon = container->endIcon()) {
            if (const auto view = iconViewForIcon(icon)) {
                // The real view takes over where its container stands but keeps its own size, so
                // the exchange causes no jump.
                view->setFrame({container->frame().origin, view->frame().size});
                addSubview(view);
            }
        }
        container->removeFromSuperview();
    }
    _rotationContainers.clear();
    // Cleared before the final layout, which would otherwise return without doing anything.
    _rotating = false;
    layoutIconsNow();
}

void KSIconListView::_updateWallpaperRelativeImageCenter(KSIconView& view) const {
    // The image centre in the list: the view's origin plus the centre of the
    // place its layout gives the image (which it may not have laid out yet).
    const Point origin = view.frame().origin;
    const Rect image = view._frameForImageView();
    // With the list at x 320 on the wallpaper, a view at 27 and its image centred at 30, the
    // centre is 377.
    view.setWallpaperRelativeImageCenter({_wallpaperRelativeFrame.minX() + origin.x + image.midX(),
                                          _wallpaperRelativeFrame.minY() + origin.y + image.midY()});
}

KSIconListView::IconLayout KSIconListView::_iconLayoutNow(const std::shared_ptr<KSIcon>& grabbed) const {
    IconLayout layout;
    // The model must exist here; layoutIconsIfNeeded checks that before calling.
    layout.icons = _model->icons();
    if (_layoutReversed) std::reverse(layout.icons.begin(), layout.icons.end());
    layout.views.reserve(layout.icons.size());
    // The grabbed icon keeps its slot but gets no view, so layout does not pull it away from the
    // drag.
    for (const auto& icon : layout.icons) layout.views.push_back(grabbed && icon == grabbed ? nullptr : iconViewForIcon(icon));
    // These are the values slot origins are worked out from. One left out would let a stale layout
    // pass for a current one.
    layout.slots = {bounds().size,
                    _orientation,
                    iconLocation(),
                    _shouldReverseLayoutDirection(),
                    iconsInRowForSpacingCalculation(),
                    iconRowsForSpacingCalculation(),
                    defaultIconSize(),
                    topIconInset(),
                    bottomIconInset(),
                    sideIconInset(),
                    horizontalIconPadding(),
                    verticalIconPadding(),
                    KSScreenScale()};
    return layout;
}

bool KSIconListView::_iconsStandAsLaidOut(const IconLayout& layout) const {
    // Pending removals also count as a change, because their views are still to be recycled.
    if (!_laidOut || !_removedIcons.empty() || _laidOut->slots != layout.slots ||
        _laidOut->icons.size() != layout.icons.size()) {
        return false;
    }
    for (std::size_t running = 0; running < layout.icons.size(); ++running) {
        const auto& view = layout.views[running];
        // The record holds icons and views weakly, so it keeps none of them alive; one that has
        // gone locks to null and differs from a live one.
        if (_laidOut->icons[running].lock() != layout.icons[running] || _laidOut->views[running].lock() != view) {
            return false;
        }
        // Something else may have moved or reparented a view since the last layout, so its actual
        // parent and frame are checked too.
        if (view && (view->superview().get() != this || view->frame() != _laidOut->frames[running])) return false;
    }
    return true;
}

void KSIconListView::layoutIconsIfNeeded(double duration, bool domino) {
    if (!_iconsNeedLayout || _purged || !_model || _rotating) return;
    if (const auto delegate = _layoutDelegate.lock()) {
        // The mark stays set on this path, so a later request reaches the delegate again.
        delegate->iconListViewLayoutInvalidated(*this);
        return;
    }
    const auto controller = KSShellServices::current().homeScreen().iconControllerIfExists();
    // A list can be laid out without an icon controller; then no icon counts as grabbed.
    const std::shared_ptr<KSIcon> grabbed = controller ? controller->dragAndDrop().grabbedIcon() : nullptr;
    const IconLayout layout = _iconLayoutNow(grabbed);
    // Asked again with nothing the slots follow changed (a return home asks
    // every list), each view is already in its slot.
    if (_iconsStandAsLaidOut(layout)) {
        // The list's place on the wallpaper is not part of the slots, so the image centres are
        // refreshed even when no view moves.
        for (const auto& view : layout.views) {
            if (view) _updateWallpaperRelativeImageCenter(*view);
        }
        _iconsNeedLayout = false;
        _iconLayoutSize = bounds().size;
        return;
    }
    const auto location = static_cast<KSIconLocation>(layout.slots.location);
    std::vector<std::shared_ptr<KSIconView>> added;
    double delay = 0;
    bool movementBegan = false;
    const double scale = layout.slots.scale;
    // The frames start empty and are filled as the views are placed; an icon without a view keeps
    // an empty one.
    LaidOut laidOut{{layout.icons.begin(), layout.icons.end()},
                    {layout.views.begin(), layout.views.end()},
                    layout.slots,
                    std::vector<Rect>(layout.views.size())};
    for (std::size_t running = 0; running < layout.views.size(); ++running) {
        const auto& icon = layout.icons[running];
        const auto& view = layout.views[running];
        if (!view) continue;
        view->setLocation(location);
        // An icon that was removed and has come back must not lose its view to the recycling
        // below.
        std::erase(_removedIcons, icon);
        if (view->superview().get() != this) {
            addSubview(view);
            added.push_back(view);
        }
        const Point target = originForIconAtIndex(running);
        const Rect frame{target, view->frame().size};
        // Compared in whole pixels: at scale 2, going from 10 to 10.2 is no move, since both round
        // to 20, while 10.3 rounds to 21 and is one.
        const bool moved = std::round(view->frame().origin.x * scale) != std::round(target.x * scale) ||
                           std::round(view->frame().origin.y * scale) != std::round(target.y * scale);
        if (duration > 0) {
            TKView::animateWithDurationDelayOptionsAnimationsCompletion(
                duration, domino ? delay : 0, 0, [view, frame] { view->setFrame(frame); }, nullptr);
        } else {
            view->setFrame(frame);
        }
        laidOut.frames[running] = frame;
        _updateWallpaperRelativeImageCenter(*view);
        // Added after this view's animation has been started. If slot 3 is the first to move,
        // slots 3 and 4 start at 0, slot 5 at 0.045 s and slot 6 at 0.09 s. Icons without a view
        // add no delay.
        if (movementBegan) delay += 0.045;
        if (moved) movementBegan = true;
    }
    for (const auto& icon : _removedIcons) {
        const auto view = iconViewForIcon(icon);
        // An icon that went to another list may have its view there already; such a view must not
        // be recycled from here.
        if (view && view->superview().get() == this) viewMap()->recycleViewForIcon(icon);
    }
    _removedIcons.clear();
    _iconsNeedLayout = false;
    _iconLayoutSize = bounds().size;
    // Kept only once the views have been given their frames, as the state the next request is
    // compared with.
    _laidOut = std::move(laidOut);
    // Views that were already in the list have their editing state; only newcomers need it.
    _updateEditingStateOfIconViews(added, duration > 0);
}

void KSIconListView::layoutSubviews() {
    TKView::layoutSubviews();
    // Compared with the size of the last completed layout, so repeated passes at one size do not
    // lay the icons out again.
    if (bounds().size != _iconLayoutSize) {
        setIconsNeedLayout();
        layoutIconsIfNeeded(0, false);
    }
}

void KSIconListView::showIconImagesFromColumnToColumn(std::size_t fromColumn, std::size_t toColumn,
                                                      std::size_t totalColumns, bool allowAnimations) {
    const auto entries = _model ? _model->icons() : std::vector<std::shared_ptr<KSIcon>>{};
    if (entries.empty()) return;
    const auto& map = viewMap();
    if (!map) return;
    std::vector<std::shared_ptr<KSIconView>> created;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& icon = entries[i];
        // With 4 columns index 6 is in column 2. Without a column count each index is its own
        // column, which also avoids dividing by zero.
        const std::size_t column = totalColumns == 0 ? i : i % totalColumns;
        // Both ends are included: columns 1 to 2 of 4 keep indexes 1, 2, 5 and 6. KSNotFound as
        // the first column keeps none, so the mapped views are all recycled.
        const bool inside = fromColumn != KSNotFound && column >= fromColumn && column <= toColumn;
        auto view = map->mappedIconViewForIcon(icon);
        if (!inside) {
            if (view) map->recycleViewForIcon(icon);
            continue;
        }
        if (!view) {
            view = map->iconViewForIcon(icon);
            if (!view) continue;
            if (view->superview().get() != this) addSubview(view);
            created.push_back(view);
        }
        view->setPaused(!allowAnimations);
    }
    _updateEditingStateOfIconViews(created, false);
    // Recycling alone moves no remaining icon, so layout runs only when views were created.
    if (!created.empty()) layoutIconsNow();
}

void KSIconListView::showAllIcons() {
    // The last column is inclusive and one past the highest, so whole rows are shown.
    showIconImagesFromColumnToColumn(0, iconColumnsForCurrentOrientation(), iconColumnsForCurrentOrientation(), true);
}

void KSIconListView::removeIconAtIndex(std::size_t index) {
    if (_model) {
        if (const auto icon = _model->iconAtIndex(index); icon && !icon->isEmptyPlaceholder()) {
            // Remembered before the model lets go of it. Its view stays on screen until the next
            // layout recycles it; empty placeholders are left alone.
            _removedIcons.push_back(icon);
            _model->removeIconAtIndex(index);
        }
    }
    setIconsNeedLayout();
}

std::shared_ptr<KSIcon> KSIconListView::insertIconAtIndexMoveNowPop(const std::shared_ptr<KSIcon>& icon,
                                                                    std::size_t index, bool moveNow, bool pop) {
    if (!_model || !icon) return nullptr;
    // A copy that the model may change to the slot the icon really took.
    std::size_t slot = index;
    std::shared_ptr<KSIcon> pushed = _model->insertIconAtIndex(icon, slot);
    // The icon pushed off the end is handed back to the caller; its view goes at the next layout.
    if (pushed) _removedIcons.push_back(pushed);
    setIconsNeedLayout();
    // An icon pushed straight back out never joined the list: it gets no view here.
    if (!moveNow || pushed == icon) return pushed;
    const auto& map = viewMap();
    const auto view = map ? map->iconViewForIcon(icon) : nullptr;
    // Only icons after the new one have to make room. Among 5 icons, slot 3 animates the one
    // behind it, while slot 4 is last and is laid out at once.
    if (pop && slot + 1 < icons().size()) {
        // A view new to this list starts in its slot, not where it stood before.
        if (view && view->superview().get() != this) _layoutIconAtIndexCreateViewNowPop(icon, slot, false, false);
        layoutIconsIfNeeded(0.225, true);
    } else {
        layoutIconsNow();
    }
    if (view) {
        // The pop scales the view, so it comes after the layout has given it a frame.
        if (pop) _popIconView(view);
        view->setIsEditingAnimated(_editing, false);
    }
    return pushed;
}

std::shared_ptr<KSIcon> KSIconListView::placeIconAtIndexMoveNowPop(const std::shared_ptr<KSIcon>& icon,
                                                                   std::size_t index, bool moveNow, bool pop) {
    if (!_model || !icon) return nullptr;
    std::size_t slot = index;
    std::shared_ptr<KSIcon> replaced = _model->placeIconAtIndex(icon, slot);
    // Placing an icon over itself must not queue its view for recycling.
    if (replaced && replaced != icon) _removedIcons.push_back(replaced);
    // An application icon taking the place of its own download, matched by bundle identifier, is
    // put in its stead in the map as well.
    if (replaced && replaced->isDownloadingIcon() && icon->isApplicationIcon() &&
        icon->applicationBundleID() == replaced->applicationBundleID()) {
        if (const auto& map = viewMap()) map->tryToReplaceIconWithIcon(replaced, icon);
    }
    setIconsNeedLayout();
    // Past the list's capacity nothing was placed.
    if (slot == KSNotFound) return replaced;
    // With a delegate the list does not place the view itself; the delegate is told instead.
    if (const auto delegate = _layoutDelegate.lock()) {
        delegate->iconListViewWouldHaveMovedIcon(*this, icon);
    } else {
        // Without moveNow no view is created, but one that is already mapped still goes to its
        // slot.
        _layoutIconAtIndexCreateViewNowPop(icon, slot, moveNow, pop);
    }
    return replaced;
}

void KSIconListView::_layoutIconAtIndexCreateViewNowPop(const std::shared_ptr<KSIcon>& icon, std::size_t index,
                                                        bool createViewNow, bool pop) {
    const auto& map = viewMap();
    const auto view = !map ? nullptr : createViewNow ? map->iconViewForIcon(icon) : map->mappedIconViewForIcon(icon);
    // Marked even when there is no view to place, so a later layout takes care of it.
    setIconsNeedLayout();
    if (!view) return;
    // An earlier fade or pop may have left the view transparent or scaled; both are undone before
    // its size is read for the frame.
    view->setAlpha(1);
    view->setTransform(AffineTransform::identity());
    view->setFrame({originForIconAtIndex(index), view->frame().size});
    if (view->superview().get() != this) addSubview(view);
    _updateWallpaperRelativeImageCenter(*view);
    if (pop) _popIconView(view);
    view->setIsEditingAnimated(_editing, false);
}

void KSIconListView::_popIconView(const std::shared_ptr<KSIconView>& view) {
    // Set without animation as the starting point. The scale is 0.01 and not 0, which would make a
    // transform that cannot be inverted.
    TKView::performWithoutAnimation([&] { view->setTransform(AffineTransform::makeScale(0.01, 0.01)); });
    const std::weak_ptr<KSIconView> weakView = view;
    // Grows past full size in 0.15 s and settles in 0.075 s, together the 0.225 s in which the
    // other icons make room on an insertion. The completion holds the view weakly, so it does not
    // keep one alive.
    TKView::animateWithDurationAnimationsCompletion(
        0.15, [view] { view->setTransform(AffineTransform::makeScale(1.2, 1.2)); },
        [weakView](bool finished) {
            const auto popped = weakView.lock();
            if (!popped) return;
            // Stopped early, the view still ends at its own size.
            const auto settle = [popped] { popped->setTransform(AffineTransform::identity()); };
            if (finished) {
                TKView::animateWithDurationAnimations(0.075, settle);
            } else {
                TKView::performWithoutAnimation(settle);
            }
        });
}

bool KSIconListView::compactIcons(bool moveNow) {
    // The result tells whether compacting was needed, not whether an icon changed its slot.
    if (!_model || !_model->needsCompacting()) return false;
    setIconsNeedLayout();
    // The folder announces the closing up as one change.
    const auto folder = _model->folder();
    if (folder) folder->startCoalescingContentChangesWithRequestID("KSCompactIconsCoalesceID");
    // Gives the first slot whose icon moved, or KSNotFound when none did; icons before it need no
    // new frame.
    const std::size_t firstMoved = _model->compactIcons();
    if (firstMoved != KSNotFound && moveNow) {
        const auto delegate = _layoutDelegate.lock();
        // Read after compacting, so positions in this list serve as slot indexes.
        const auto shown = icons();
        for (std::size_t index = firstMoved; index < shown.size(); ++index) {
            if (delegate) {
                delegate->iconListViewWouldHaveMovedIcon(*this, shown[index]);
            } else {
                _layoutIconAtIndexCreateViewNowPop(shown[index], index, true, false);
            }
        }
    }
    // Must balance the start above with the same identifier, so nothing between the two may return
    // early.
    if (folder) folder->stopCoalescingContentChangesForRequestID("KSCompactIconsCoalesceID");
    return true;
}

void KSIconListView::updateEditingStateAnimated(bool animated) {
    std::vector<std::shared_ptr<KSIconView>> views;
    if (_model) {
        for (const auto& icon : _model->icons()) {
            // Icons without a view are passed over; they get the editing state when a layout adds
            // their view.
            if (auto view = iconViewForIcon(icon)) views.push_back(std::move(view));
        }
    }
    _updateEditingStateOfIconViews(views, animated);
}

void KSIconListView::_updateEditingStateOfIconViews(const std::vector<std::shared_ptr<KSIconView>>& views,
                                                    bool animated) const {
    for (const auto& view : views) view->setIsEditingAnimated(_editing, animated);
}


std::size_t KSIconListView::iconRowsForInterfaceOrientation(TKInterfaceOrientation orientation) {
    // Here the rows of a list and its visible rows are the same number.
    return maxVisibleIconRowsInterfaceOrientation(orientation);
}

std::size_t KSIconListView::maxVisibleIconRowsInterfaceOrientation(TKInterfaceOrientation orientation) {
    const Grid grid = portraitGrid();
    // A grid of 6 rows by 4 columns shows 4 rows in landscape, and the column count below swaps
    // the other way to 6, so the number of slots stays 24.
    return TKInterfaceOrientationIsLandscape(orientation) ? grid.columns : grid.rows;
}

std::size_t KSIconListView::iconColumnsForInterfaceOrientation(TKInterfaceOrientation orientation) {
    const Grid grid = portraitGrid();
    return TKInterfaceOrientationIsLandscape(orientation) ? grid.rows : grid.columns;
}

std::size_t KSIconListView::maxIcons() const {
    // Portrait stands for both orientations, as capacity must not change when the device turns.
    return _gridRows(TKInterfaceOrientation::Portrait) * _gridColumns(TKInterfaceOrientation::Portrait);
}

std::size_t KSIconListView::maxVisibleIcons() const {
    return _gridMaxVisibleRows(TKInterfaceOrientation::Portrait) * _gridColumns(TKInterfaceOrientation::Portrait);
}

std::size_t KSIconListView::indexForCoordinateForOrientation(const KSIconCoordinate& coordinate,
                                                             TKInterfaceOrientation orientation) const {
    // Zero is neither a first row or column nor a count from the end, so it names no slot.
    if (coordinate.row == 0 || coordinate.col == 0 || !coordinate.isValid()) return KSNotFound;
    const auto rows = static_cast<std::int64_t>(_gridRows(orientation));
    const auto columns = static_cast<std::int64_t>(_gridColumns(orientation));
    // Fields are one-based, and negative ones count from the end. In 6 rows of 4, row 2, column 3
    // is index 6, and row -1, column -1 is the last slot, 23.
    const std::int64_t row = zeroBased(coordinate.row, rows);
    const std::int64_t column = zeroBased(coordinate.col, columns);
    // Checked after the conversion, so counting back past the first row or column is caught too.
    if (row < 0 || row >= rows || column < 0 || column >= columns) return KSNotFound;
    return static_cast<std::size_t>(column + columns * row);
}

KSIconCoordinate KSIconListView::iconCoordinateForIndexForOrientation(std::size_t index,
                                                                      TKInterfaceOrientation orientation) const {
    const std::size_t columns = _gridColumns(orientation);
    if (index == KSNotFound || columns == 0) return KSIconCoordinate::invalid();
    // The inverse of the method above: index 6 in 4 columns is row 2, column 3. The index has no
    // upper check, so one past the grid gives a row past it.
    return {static_cast<std::int64_t>(index / columns + 1), static_cast<std::int64_t>(index % columns + 1)};
}

Size KSIconListView::defaultIconSize() const { return KSIconView::defaultIconSize(); }

double KSIconListView::horizontalIconPadding() const {
    const auto n = static_cast<double>(iconsInRowForSpacingCalculation());
    const double width = bounds().size.width - 2 * sideIconInset();
    const double iconWidth = defaultIconSize().width;
    // The outer icons touch the insets and the gaps share the rest. With 300 inside, icons of 60
    // and 4 columns the gap is (300 - 60) / 3 - 60 = 20. Rounding down to a pixel can leave some
    // width over, which horizontalBumpForColumn spreads. Fewer than two columns have no gap to
    // divide by.
    return FloorToScale(n < 2 ? width - iconWidth : (width - iconWidth) / (n - 1) - iconWidth, KSScreenScale());
}

double KSIconListView::verticalIconPadding() const {
    const auto r = static_cast<double>(iconRowsForSpacingCalculation());
    const double height = bounds().size.height - (topIconInset() + bottomIconInset());
    const double iconHeight = defaultIconSize().height;
    // Not rounded here; originForIconAtCoordinate rounds each finished origin, so rounding errors
    // do not add up from row to row.
    return r < 2 ? height - iconHeight : (height - iconHeight) / (r - 1) - iconHeight;
}

double KSIconListView::horizontalBumpForColumn(std::size_t column) const {
    const auto n = static_cast<std::int64_t>(iconsInRowForSpacingCalculation());
    const double width = bounds().size.width - 2 * sideIconInset();
    // The width lost when the padding was rounded down. Inside 301 at scale 2, four icons of 60
    // get gaps of 20 and leave 1 point.
    const double leftover =
        width - (static_cast<double>(n) * defaultIconSize().width + static_cast<double>(n - 1) * horizontalIconPadding());
    const auto whole = static_cast<std::int64_t>(std::trunc(leftover));
    const std::int64_t gaps = n - 1;
    const auto c = static_cast<double>(column);
    // A point is three pixels at this scale, so it splits into one pixel for each of the three
    // gaps.
    if (gaps == 3 && KSScreenScale() == 3.0) return static_cast<double>(whole) * c / 3;
    // Less than a point is left, but enough for about a pixel in each gap. With two gaps, 0.6 left
    // is 1.8 thirds, rounded up to 2, so column 2 shifts by two thirds.
    if (KSSharedDeviceClassIsPhone() && KSMainScreenHeight() > 667 && whole == 0 &&
        std::ceil(static_cast<float>(leftover * 3)) == static_cast<float>(gaps)) {
        return c / 3;
    }
    std::int64_t toSpread = whole;
    // An even number of gaps has no middle one, so an odd point is given up to keep the row
    // symmetrical.
    if (gaps % 2 == 0 && whole % 2 != 0) --toSpread;
    // Nothing to spread, or at least a point for every gap: the columns stay where the padding
    // puts them.
    if (toSpread < 1 || toSpread >= gaps) return 0;
    std::vector<bool> marked(static_cast<std::size_t>(gaps), false);
    // Only an odd number of gaps gets here with an odd count, so there is a true middle gap to
    // widen.
    if (toSpread % 2 != 0) {
        marked[static_cast<std::size_t>(gaps / 2)] = true;
        --toSpread;
    }
    // Pairs outward from the middle, one gap on either side.
    std::int64_t left = gaps / 2 - 1;
    // Skips the middle gap when there is one: of 5 gaps the first pair is 1 and 3, of 4 gaps it is
    // 1 and 2.
    std::int64_t right = gaps / 2 + gaps % 2;
    for (std::int64_t pair = 0; pair < toSpread / 2; ++pair) {
        marked[static_cast<std::size_t>(left--)] = true;
        marked[static_cast<std::size_t>(right++)] = true;
    }
    const auto end = std::min<std::int64_t>(static_cast<std::int64_t>(column), gaps);
    // A column shifts by the widened gaps before it. Spreading 3 points over 5 gaps widens gaps 1,
    // 2 and 3, so columns 0 to 5 shift by 0, 0, 1, 2, 3 and 3.
    return static_cast<double>(std::count(marked.begin(), marked.begin() + end, true));
}

Point KSIconListView::originForIconAtCoordinate(const KSIconCoordinate& coordinate) const {
    Point origin{0, 0};
    const double scale = KSScreenScale();
    const Size iconSize = defaultIconSize();
    if (coordinate.col != 0 && coordinate.row != kNotFound) {
        const auto n = static_cast<std::int64_t>(iconsInRowForSpacingCalculation());
        // Right to left the first column is the rightmost.
        const std::int64_t column =
            _shouldReverseLayoutDirection() ? n - coordinate.col : zeroBased(coordinate.col, n);
        // With an inset of 10, icons of 60 and gaps of 20, the third column starts at 10 + 2 * 80
        // = 170, before its bump is added.
        origin.x = FloorToScale(sideIconInset() + static_cast<double>(column) * (iconSize.width + horizontalIconPadding()),
                                scale);
        if (column >= 0) origin.x += horizontalBumpForColumn(static_cast<std::size_t>(column));
    }
    // A row of zero leaves y at 0, so a caller can ask for the horizontal place alone.
    if (coordinate.row != 0 && coordinate.row != kNotFound) {
        const auto r = static_cast<std::int64_t>(iconRowsForSpacingCalculation());
        const std::int64_t row = zeroBased(coordinate.row, r);
        // An inset of 30, icons 80 high and gaps of 12.4 put the fourth row at 307.2, which
        // becomes 307 at scale 2.
        origin.y = FloorToScale(topIconInset() + static_cast<double>(row) * (iconSize.height + verticalIconPadding()),
                                scale);
    }
    return origin;
}

Point KSIconListView::centerForIconCoordinate(const KSIconCoordinate& coordinate) const {
    const Point origin = originForIconAtCoordinate(coordinate);
    const Point imageCenter = KSIconView::defaultIconImageCenter();
    // The centre of the icon's image in the slot, not of the slot itself.
    return {origin.x + imageCenter.x, origin.y + imageCenter.y};
}

std::size_t KSIconListView::columnAtPoint(const Point& point) const {
    const std::size_t n = iconsInRowForSpacingCalculation();
    if (n <= 1) return 0;
    const double width = defaultIconSize().width;
    const double padding = horizontalIconPadding();
    const bool rightToLeft = _shouldReverseLayoutDirection();
    for (std::size_t column = 0; column + 1 < n; ++column) {
        // The border between two columns runs through the middle of their gap: with an inset of
        // 10, icons of 60 and gaps of 20 it is at 80, then 160. Points beside the grid fall to the
        // nearest outer column.
        const double boundary = sideIconInset() + width + padding / 2 + static_cast<double>(column) * (width + padding) +
                                horizontalBumpForColumn(column);
        // The loop walks from left to right, so in a right-to-left layout the leftmost of 4
        // columns is reported as 3.
        if (point.x < boundary) return rightToLeft ? n - 1 - column : column;
    }
    return rightToLeft ? 0 : n - 1;
}

std::size_t KSIconListView::rowAtPoint(const Point& point) const {
    const std::size_t rows = iconRowsForCurrentOrientation();
    if (rows <= 1) return 0;
    const double height = defaultIconSize().height;
    const double padding = verticalIconPadding();
    for (std::size_t row = 0; row + 1 < rows; ++row) {
        // As for columns, the border is the middle of the gap; points above or below the grid fall
        // to the first or last row.
        const double boundary = topIconInset() + height + padding / 2 + static_cast<double>(row) * (height + padding);
        if (point.y < boundary) return row;
    }
    return rows - 1;
}

std::size_t KSIconListView::indexAtPoint(const Point& point) const {
    // Rows and columns from points are zero-based and coordinates are not. The slot found may hold
    // no icon.
    return indexForCoordinateForOrientation({static_cast<std::int64_t>(rowAtPoint(point)) + 1,
                                             static_cast<std::int64_t>(columnAtPoint(point)) + 1},
                                            _orientation);
}

std::shared_ptr<KSIcon> KSIconListView::iconAtPointIndex(const Point& point, std::size_t* index,
                                                         const KSIcon* grabbedIcon) const {
    std::size_t slot = indexAtPoint(point);
    if (_layoutReversed && slot != KSNotFound) {
        // With 5 icons, slot 0 becomes 4, slot 4 becomes 0, slot 5 becomes 0 as well, and slot 6
        // becomes KSNotFound.
        std::size_t count = icons().size();
        // A dragged icon with no placeholder in the list still needs a place, so one more is
        // counted.
        if (grabbedIcon && !containsIcon(KSPlaceholderIcon::grabbedIconPlaceholder().get())) ++count;
        // The first slot shows the last icon; the slot just past the icons is
        // where a new one goes, before the first. Slots beyond hold nothing.
        if (slot < count) {
            slot = count - slot - 1;
        } else {
            slot = slot == count ? 0 : KSNotFound;
        }
    }
    // Written even when no icon is found, so the caller can still learn the slot, or KSNotFound.
    if (index) *index = slot;
    return _model && slot != KSNotFound ? _model->iconAtIndex(slot) : nullptr;
}

std::shared_ptr<KSIcon> KSIconListView::iconAtPointIndexProposedOrder(const Point& point, std::size_t* index,
                                                                      KSIconProposedOrder* order,
                                                                      const std::shared_ptr<KSIcon>& grabbedIcon) const {
    std::shared_ptr<KSIcon> icon = iconAtPointIndex(point, index, grabbedIcon.get());
    if (!order) return icon;
    if (!icon) {
        // Over an empty slot the last icon is judged instead, while the index keeps the touched
        // slot. An empty model gives no icon and the order MoveOutOfTheWay.
        icon = _model && _model->numberOfIcons() > 0 ? _model->iconAtIndex(_model->numberOfIcons() - 1) : nullptr;
        if (icon && icon->isGrabbedIconPlaceholder()) {
            *order = KSIconProposedOrder::Unchanged;
        } else if (icon && icon->isEmptyPlaceholder()) {
            *order = KSIconProposedOrder::FillPlaceholder;
        } else {
            *order = KSIconProposedOrder::MoveOutOfTheWay;
        }
        return icon;
    }
    if (icon->isGrabbedIconPlaceholder()) {
        *order = KSIconProposedOrder::Unchanged;
        return icon;
    }
    if (icon->isEmptyPlaceholder()) {
        *order = KSIconProposedOrder::FillPlaceholder;
        return icon;
    }
    const auto& map = viewMap();
    // The touched icon's view may be made here, but the grabbed icon's must already exist.
    const auto view = map ? map->iconViewForIcon(icon) : nullptr;
    const auto grabbedView = map && grabbedIcon ? map->mappedIconViewForIcon(grabbedIcon) : nullptr;
    // Overlapping is only proposed when both views exist and the touched one accepts the grabbed
    // one; otherwise it can just make room.
    if (!view || !grabbedView || !view->canReceiveGrabbedIcon(*grabbedView)) {
        *order = KSIconProposedOrder::MoveOutOfTheWay;
        return icon;
    }
    // The overlap strip, as tall as the view, centred on whole pixels.
    const double stripWidth = icon->isFolderIcon() ? 50 : 35;
    const Rect bounds = view->bounds();
    // For an application's view 60 wide at scale 2 the strip runs from 12.5 to 47.5: x 10 is
    // Before, 30 Overlapping and 50 After. A folder's wider strip runs from 5 to 55.
    const double left = bounds.minX() + FloorToScale((bounds.width() - stripWidth) / 2, KSScreenScale());
    const double right = left + stripWidth;
    const Point inView = view->convertPointFromView(point, std::const_pointer_cast<TKView>(sharedFromThis<TKView>()));
    if (inView.x >= left && inView.x < right) {
        *order = KSIconProposedOrder::Overlapping;
    } else if (inView.x < left) {
        *order = KSIconProposedOrder::Before;
    } else if (inView.x > right) {
        *order = KSIconProposedOrder::After;
    } else {
        *order = KSIconProposedOrder::Unchanged;
    }
    return icon;
}

std::vector<std::shared_ptr<KSIcon>> KSIconListView::icons() const {
    if (!_model) return {};
    std::vector<std::shared_ptr<KSIcon>> icons = _model->icons();
    const auto empty = KSPlaceholderIcon::emptyPlaceholder();
    // Null entries and the shared empty placeholder are dropped, so with gaps in the model a
    // position here can differ from the icon's slot. A placeholder for a grabbed icon stays.
    std::erase_if(icons, [&](const std::shared_ptr<KSIcon>& icon) { return !icon || icon == empty; });
    return icons;
}

// Without a model the list counts as empty, and below as not full.
bool KSIconListView::isEmpty() const { return !_model || _model->isEmpty(); }

bool KSIconListView::isFull() const { return _model && _model->isFull(); }

bool KSIconListView::containsIcon(const KSIcon* icon) const { return _model && icon && _model->containsIcon(icon); }

std::size_t KSIconListView::firstFreeSlotIndexForType(int type) const {
    return _model ? _model->firstFreeSlotIndexForType(type) : KSNotFound;
}

std::size_t KSIconListView::firstFreeSlotOrLastSlotIndexForType(int type) const {
    const std::size_t free = firstFreeSlotIndexForType(type);
    // A full list gives its last slot, 23 of 24, so the caller has a slot either way.
    return free != KSNotFound ? free : maxIcons() - 1;
}

std::size_t KSIconListView::indexOfIcon(const KSIcon* icon) const {
    return _model && icon ? _model->indexForIcon(icon) : KSNotFound;
}

Point KSIconListView::originForIcon(const KSIcon* icon) const {
    const std::size_t index = indexOfIcon(icon);
    if (index == KSNotFound) {
        KSLogHome().error("Can't return an origin for icon not in this list: %@",
                          icon ? icon->description() : std::string("(null)"));
        // The same value a real slot at the corner would give, so callers who need to tell them
        // apart check indexOfIcon first.
        return {0, 0};
    }
    return originForIconAtIndex(index);
}

Point KSIconListView::centerForIcon(const KSIcon* icon) const {
    const Point origin = originForIcon(icon);
    const Point imageCenter = KSIconView::defaultIconImageCenter();
    return {origin.x + imageCenter.x, origin.y + imageCenter.y};
}

void KSIconListView::setBouncedIcon(std::shared_ptr<KSIcon> icon) {
    // Replacing one bounced icon by another is logged but still done; clearing it or setting the
    // same icon again is silent.
    if (_bouncedIcon && icon && _bouncedIcon != icon) {
        KSLogHome().error("Bounced an icon on a list that already had a bounced icon. Please report this");
    }
    _bouncedIcon = std::move(icon);
}

std::string KSIconListView::description() const {
    return LogFormat::format("<%@ %p: frame = %@; Model = %@>",
                             {className(), static_cast<const void*>(this), frame().description(),
                              _model ? _model->description() : std::string("(null)")});
}
