/*
 * Shows the lock screen's notifications as one table section, with a hairline at the top and
 * bottom edges that appears while rows lie beyond them. The model and delegate are held weakly;
 * model changes arrive through the updateFor methods, which open a table batch, let the delegate
 * change the model, then animate the rows and refresh cached heights. The same scroll callbacks
 * serve the vertical table and each cell's horizontal scroll view, told apart by _isTable. A cell
 * dragged aside either runs its action or pulls the lock screen along towards the passcode.
 * Dimming, fade-back and the idle timer hold run alongside this and are undone when scrolling
 * starts or ends.
 */
#include "legacylock/KSLockScreenNotificationListView.h"

#include "alerts/KSAlertItem.h"
#include "backlight/KSBacklightController.h"
#include "base/KSGraphicsQuality.h"
#include "base/KSShellServices.h"
#include "graphics/TKImage.h"
#include "icons/KSIconStrings.h"
#include "legacylock/KSAwayBulletinListItem.h"
#include "legacylock/KSAwayCardListItem.h"
#include "legacylock/KSAwaySystemAlertItem.h"
#include "legacylock/KSLockScreenBulletinCell.h"
#include "legacylock/KSLockScreenNotificationScrollView.h"
#include "legacylock/KSLockScreenNotificationSeparatorView.h"
#include "legacylock/KSLockScreenNotificationTableView.h"
#include "legacylock/KSLockScreenPassfoldCell.h"
#include "legacylock/KSLockScreenPluginNotifications.h"
#include "legacylock/KSLockScreenSnoozedAlarmCell.h"
#include "legacylock/KSLockScreenSystemAlertCell.h"
#include "legacylock/KSNotificationRowActionFactory.h"
#include "legacylock/KSSnoozedAlarmListItem.h"
#include "lock/KSLockScreenActionContextFactory.h"
#include "lock/KSUserAuthenticationController.h"
#include "notifications/KSClockNotificationManager.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSLockScreenActionContext.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/DateFormatter.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrinefoundation/KSFLockScreenMetrics.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKDisplayLink.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKViewController.h"

#include <cmath>
#include <limits>

namespace {

constexpr long kHighGraphicsQuality = 100;
// Compared in lockScreenDidEndScrollingOnPage, where coming to rest on this page must not clear
// the pending unlock action.
constexpr std::int64_t kPasscodePage = 99;
// Where the user acted: the lock screen.
constexpr std::int64_t kLockScreenOrigin = 4;
// Reuse identifiers, one for each cell class. _fillCell casts the alarm cell without a check, so
// an identifier must not be shared between classes.
constexpr const char* kBulletinCellIdentifier = "BulletinCell";
constexpr const char* kSystemAlertCellIdentifier = "SystemAlertCell";
constexpr const char* kPassfoldCellIdentifier = "PassfoldCell";
constexpr const char* kSnoozedAlarmCellIdentifier = "SnoozedAlarmCell";
constexpr const char* kThrowawayCellIdentifier = "throwaway cell";
// Tolerance below which a width or distance counts as zero: such a table width keeps a row height
// out of the cache, and such a cell distance is not divided by.
constexpr double kMinimumMeasuredWidth = 1.1920928955078125e-7;

bool isHighQuality() {
    return KSGraphicsQuality() == kHighGraphicsQuality;
}

bool enhancesContrast() {
    const auto settings = TKAccessibilitySettings::sharedInstance();
    return settings && settings->isEnhanceBackgroundContrastEnabled();
}

std::shared_ptr<const TKColor> pocketLineColor() {
    if (enhancesContrast())
        return TKColor::withWhiteAlpha(1, 1);
    if (isHighQuality())
        return TKColor::withWhiteAlpha(0.55, 1);
    return TKColor::withWhiteAlpha(1, 0.2);
}

// A row's date in the short time style; the label's text stays as it was made.
std::shared_ptr<TKLabel> dateLabelForDate(const std::optional<Date>& date) {
    // No date gives no label, and _fillCell passes that null on to the cell, so a reused cell does
    // not keep the date of its previous row.
    if (!date)
        return nullptr;
    DateFormatter formatter;
    formatter.setTimeStyle(DateFormatter::Style::Short);
    auto label = std::make_shared<TKLabel>();
    label->setText(formatter.stringFromDate(*date));
    return label;
}

// One flag for all list views, since it sits outside the class. It records whether the idle timer
// is currently held, so _setIdleTimerDisabled can skip repeated requests and tell its caller
// whether anything changed.
bool idleTimerHeld = false;

// How far a drag must travel, in points, before scrollViewDidScroll holds the idle timer. It is
// read from the settings on every call, so a changed setting applies to the next scroll event.
double idleTimerThreshold() {
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
    return KSNotificationCellIsTablet() ? settings->notificationScrollForIdleTimerDisabledOffsetSlabra()
                                        : settings->notificationScrollForIdleTimerDisabledOffset();
}

// A host or authentication controller that is absent counts as not authenticated, which sends a
// dragged cell down the passcode path rather than past it.
bool isAuthenticated() {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    return host && host->authenticationController() && host->authenticationController()->isAuthenticated();
}

} // namespace

// Construction takes two steps because the table needs a shared pointer to this view as its data
// source and delegate, and none exists while the constructor runs. Create views through here; a
// directly constructed one has no container in its hierarchy and a table without rows.
std::shared_ptr<KSLockScreenNotificationListView>
KSLockScreenNotificationListView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSLockScreenNotificationListView>();
    view->addSubview(view->_containerView);
    view->setFrame(frame);
    view->_tableView->setDataSource(view);
    view->_tableView->setTableDelegate(view);
    return view;
}

KSLockScreenNotificationListView::KSLockScreenNotificationListView()
    : _tableView(std::make_shared<KSLockScreenNotificationTableView>(Rect{})),
      _topPocketView(std::make_shared<TKView>()), _bottomPocketView(std::make_shared<TKView>()),
      _containerView(std::make_shared<TKView>()),
      _cellButtonFactory(KSNotificationRowActionFactory::lockScreenRowActionFactory()) {
    _containerView->setBackgroundColor(TKColor::clearColor());
    _containerView->setClipsToBounds(true);
    _tableView->setBackgroundColor(TKColor::clearColor());
    _tableView->setAllowsSelection(false);
    _tableView->setAlwaysBounceHorizontal(false);
    _tableView->setAlwaysBounceVertical(false);
    _tableView->setSeparatorStyle(TKTableViewCellSeparatorStyle::SingleLine);
    _tableHeaderView = std::make_shared<TKView>();
    _tableHeaderView->setBackgroundColor(TKColor::clearColor());
    _tableFooterView = std::make_shared<TKView>();
    _tableFooterView->setBackgroundColor(TKColor::clearColor());
    _tableView->setTableHeaderView(_tableHeaderView);
    _tableView->setTableFooterView(_tableFooterView);
    _tableView->setSeparatorColor(KSLockScreenNotificationSeparatorView::separatorColor());
    _tableView->_setSeparatorBackdropOverlayBlendMode(
        KSLockScreenNotificationSeparatorView::separatorBlendMode());
    _containerView->addSubview(_tableView);
    // One point on screens of scale 1, otherwise half a point, which is exactly one pixel at scale
    // 2.
    const double hairline = KSNotificationCellScreenScale() < 2 ? 1 : 0.5;
    // The pockets are added after the table so that they draw above its rows. They start
    // transparent and are revealed only by scrolling or by a change in content height.
    for (const auto& pocket : {_topPocketView, _bottomPocketView}) {
        pocket->setFrame(Rect::make(0, 0, 0, hairline));
        pocket->setBackgroundColor(pocketLineColor());
        pocket->setAlpha(0);
        if (isHighQuality())
            pocket->layer()->setCompositingFilter(TKCompositingFilterColorDodge);
        _containerView->addSubview(pocket);
    }
    if (isHighQuality())
        _containerView->layer()->setAllowsGroupBlending(false);
}

// Releases what outlives the view: the notification observer, the idle timer hold, the fade timer
// and the display link. Cells are detached while the table can still list them, and only then does
// the table lose its data source and delegate.
KSLockScreenNotificationListView::~KSLockScreenNotificationListView() {
    if (_pluginObserverToken)
        NotificationCenter::defaultCenter()->removeObserver(_pluginObserverToken);
    _setIdleTimerDisabled(false);
    if (_oldTextDisabledTimer)
        _oldTextDisabledTimer->invalidate();
    if (_displayLink)
        _displayLink->invalidate();
    for (const auto& cell : visibleNotificationCells()) {
        cell->setDelegate(nullptr);
        cell->setLockScreenActionContext(nullptr);
    }
    _tableView->setDataSource(nullptr);
    _tableView->setTableDelegate(nullptr);
    for (const auto& subview : subviews())
        subview->removeFromSuperview();
}

// Stores the delegate weakly and makes the lock screen's page pan wait for the table's pan to
// fail, so a vertical drag on the list does not also start turning the page. Passing null only
// clears the reference.
void KSLockScreenNotificationListView::setDelegate(
    const std::shared_ptr<KSLockScreenNotificationViewDelegate>& delegate) {
    if (delegate == _delegate.lock())
        return;
    _delegate = delegate;
    if (!delegate)
        return;
    if (const auto scrollView = delegate->lockScreenScrollView()) {
        scrollView->panGestureRecognizer()->requireGestureRecognizerToFail(
            _tableView->panGestureRecognizer());
    }
}

void KSLockScreenNotificationListView::setModel(const std::shared_ptr<KSLockScreenNotificationModel>& model) {
    if (model == _model.lock())
        return;
    _model = model;
    // An empty list must not bounce. The height and removal updates below set this again whenever
    // the row count may have changed.
    _tableView->setAlwaysBounceVertical(model && model->count() > 0);
}

// The container and table take the bounds less the metrics' insets, while cells are told the full
// bounds width for their scrolling content. With bounds 320 wide and insets of 10 on each side,
// the table is 300 wide and the cells still receive 320.
void KSLockScreenNotificationListView::layoutSubviews() {
    TKView::layoutSubviews();
    const EdgeInsets insets = KSFLockScreenMetrics::notificationListInsets();
    const Rect b = bounds();
    const double width = b.width() - insets.left - insets.right;
    const double height = b.height() - insets.top - insets.bottom;
    _containerView->setFrame(Rect::make(b.minX() + insets.left, b.minY() + insets.top, width, height));
    _tableView->setFrame(Rect::make(0, 0, width, height));
    Rect top = _topPocketView->frame();
    top.size.width = width;
    _topPocketView->setFrame(top);
    const double bottomHeight = _bottomPocketView->frame().height();
    // Pins the line to the container's lower edge: with a height of 400 and a line of 0.5, it sits
    // at 399.5.
    _bottomPocketView->setFrame(Rect::make(0, height - bottomHeight, width, bottomHeight));
    for (const auto& cell : visibleNotificationCells())
        cell->setContentScrollViewWidth(b.width());
}

// The table's bounds move with its content offset, and converting them takes that offset out
// again, so the result is the table's area in this view however far it is scrolled.
Rect KSLockScreenNotificationListView::scrollableRegion() const {
    return _tableView->convertRectToView(_tableView->bounds(),
                                         std::const_pointer_cast<TKView>(sharedFromThis<TKView>()));
}

Rect KSLockScreenNotificationListView::visibleRegionUsingPresentationLayer(bool) const {
    // Animations set their model values at once, so the model frames are where the rows are shown.
    Rect region = Rect::null();
    const auto self = std::const_pointer_cast<TKView>(sharedFromThis<TKView>());
    for (const auto& path : _tableView->indexPathsForVisibleRows()) {
        region =
            region.unionWith(_tableView->convertRectToView(_tableView->rectForRowAtIndexPath(path), self));
    }
    // The null rectangle is the neutral start for the unions. With no visible rows it would remain
    // null, so callers receive an empty rectangle at the origin instead.
    return region.isNull() ? Rect{} : region;
}

std::shared_ptr<TKPanGestureRecognizer> KSLockScreenNotificationListView::scrollingGesture() const {
    return _tableView->panGestureRecognizer();
}

// Cells of other classes are left out. Rows outside the visible area are not included either, so
// state set through this list must also be applied in _fillCell for rows that scroll in later.
std::vector<std::shared_ptr<KSLockScreenNotificationCell>>
KSLockScreenNotificationListView::visibleNotificationCells() const {
    std::vector<std::shared_ptr<KSLockScreenNotificationCell>> cells;
    for (const auto& cell : _tableView->visibleCells()) {
        if (auto notificationCell = std::dynamic_pointer_cast<KSLockScreenNotificationCell>(cell)) {
            cells.push_back(std::move(notificationCell));
        }
    }
    return cells;
}

void KSLockScreenNotificationListView::scrollToTopOfListAnimated(bool animated) {
    _tableView->setContentOffsetAnimated({0, 0}, animated);
}

// Acts only when the screen goes off: dimmed text returns to full alpha at once and a row left
// open by a swipe is closed. Turning the screen on needs no work here.
void KSLockScreenNotificationListView::setInScreenOffMode(bool screenOff) {
    if (!screenOff)
        return;
    _resetAllFadeTimers();
    _tableView->setEditing(false);
}

// Settling on any page but the passcode means the user has left the action that was waiting for an
// unlock, so it is cleared. On the passcode page it must stay, because _endScrollingForScrollView
// has just noted it.
void KSLockScreenNotificationListView::lockScreenDidEndScrollingOnPage(std::int64_t page) {
    if (page == kPasscodePage)
        return;
    if (const auto delegate = _delegate.lock())
        delegate->noteUnlockActionChanged(nullptr);
}

// Arms a one-shot observer that brings dimmed cells back when the lock screen plug-in is disabled.
// _endScrollingForScrollView arms it when an action leaves the lock screen up. The equality check
// above all prevents a second registration, which would overwrite the token needed to remove the
// first.
void KSLockScreenNotificationListView::setUpdateCellsToVisibleOnPluginWillDisable(bool update) {
    if (update == _updateCellsToVisibleOnPluginWillDisable)
        return;
    _updateCellsToVisibleOnPluginWillDisable = update;
    if (update) {
        // The observer block holds the view weakly; a strong reference would keep the view alive
        // until the notification came, and its destructor could not remove the observer.
        const std::weak_ptr<KSLockScreenNotificationListView> weakSelf =
            sharedFromThis<KSLockScreenNotificationListView>();
        _pluginObserverToken = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSLockScreenPluginWasDisabledNotification), nullptr, nullptr,
            [weakSelf](const Notification&) {
                if (const auto self = weakSelf.lock()) {
                    // A null exception means that every visible cell is restored. Clearing the
                    // flag afterwards removes this very observer.
                    self->_setOtherCellsAlphaAnimated(nullptr, 1);
                    self->setUpdateCellsToVisibleOnPluginWillDisable(false);
                }
            });
    } else if (_pluginObserverToken) {
        NotificationCenter::defaultCenter()->removeObserver(_pluginObserverToken);
        _pluginObserverToken = nullptr;
    }
}

// --- Model changes

TKTableViewRowAnimation KSLockScreenNotificationListView::_rowAnimation() const {
    // Rows fade only while the backlight controller reports the screen on. With no controller, or
    // with the screen off, changes apply without animation.
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    return backlight && backlight->screenIsOn() ? TKTableViewRowAnimation::Fade
                                                : TKTableViewRowAnimation::None;
}

// The delegate changes the model inside this call, so counts read before and after it differ while
// the table still shows the old rows. Every caller must close the batch with endUpdates.
void KSLockScreenNotificationListView::_openUpdate() {
    _tableView->beginUpdates();
    if (const auto delegate = _delegate.lock())
        delegate->noteListViewReadyForModelUpdate();
}

// Looks up by the table's row numbers, which lag behind the model's until the open batch ends. The
// result is null for a row without a cell or with a cell of another class.
std::shared_ptr<KSLockScreenNotificationCell> KSLockScreenNotificationListView::_cellAtRow(long row) const {
    return std::dynamic_pointer_cast<KSLockScreenNotificationCell>(
        _tableView->cellForRowAtIndexPath({0, row}));
}

// Looks up by the model's current row numbers, unlike _cellAtRow. Both maps are keyed by the
// item's address and must be erased together.
void KSLockScreenNotificationListView::_dropCachedHeightForRow(long row) {
    const auto model = _model.lock();
    const auto item = model ? model->listItemAtIndexPath({0, row}) : nullptr;
    if (!item)
        return;
    _rowHeightCache.erase(item.get());
    _cachedItems.erase(item.get());
}

// The measuring call is made for its side effect: it refills the cache entry just dropped, and the
// total is the sum of the cached heights.
void KSLockScreenNotificationListView::_remeasureRow(long row) {
    _dropCachedHeightForRow(row);
    _heightForRow(row);
    _updateTotalContentHeightAndBottomPocket();
}

// Measures first, inserts next, and dims the older rows last. The count is read on both sides of
// _openUpdate because that call is where the new item enters the model.
void KSLockScreenNotificationListView::updateForAdditionOfItemAtIndexAllowHighlightOnInsert(
    long index, bool allowHighlight) {
    const auto model = _model.lock();
    const long before = model ? model->count() : 0;
    _openUpdate();
    const long after = model ? model->count() : 0;
    // The former top item is already row 1 in the model but its cell is still row 0 in the table,
    // hence the two different indexes. It must be measured again because only row 0 includes the
    // unlock action text in its height.
    if (index == 0 && after >= 2) {
        _dropCachedHeightForRow(1);
        if (const auto oldTop = _cellAtRow(0))
            oldTop->setIsTopCell(false);
        _heightForRow(1);
    }
    _heightForRow(index);
    // A single insertion fits only if the model grew by exactly one: from 3 rows to 4 it animates,
    // while from 3 to 5 the table would be told of one row and find two. In that case the batch
    // closes without an insertion and the table reloads.
    if (after == before + 1) {
        _tableView->insertRowsAtIndexPathsWithRowAnimation({{0, index}}, _rowAnimation());
        _tableView->endUpdates();
    } else {
        KSLogCommon().error("17292282: Current count (%ld) not what was expected (%ld + 1)!", after, before);
        _tableView->endUpdates();
        _tableView->reloadData();
    }
    _updateTotalContentHeightAndBottomPocket();
    const auto item = model ? model->listItemAtIndexPath({0, index}) : nullptr;
    // A lone notification has no older rows to dim, so at least two are required.
    if (after > 1 && allowHighlight && item && item->wantsHighlightOnInsert()) {
        _dimOldCellsForNewItemAtIndex(index);
    }
}

void KSLockScreenNotificationListView::updateForModificationOfItemWithOldIndexAndNewIndex(long oldIndex,
                                                                                          long newIndex) {
    const auto model = _model.lock();
    _openUpdate();
    // An item that stays in place is reloaded without animation and leaves the method here, so a
    // change in place does not dim the other rows.
    if (oldIndex == newIndex) {
        _remeasureRow(oldIndex);
        _tableView->reloadRowsAtIndexPathsWithRowAnimation({{0, oldIndex}}, TKTableViewRowAnimation::None);
        _tableView->endUpdates();
        return;
    }
    const long count = model ? model->count() : 0;
    // A move into or out of row 0 also changes which other item is on top, and with it that item's
    // height. The model has already moved on while the table has not: when row 0 moves away, its
    // successor is model row 0 but table row 1; when an item arrives at row 0, the old top is
    // model row 1 but table row 0.
    if (count > 1 && (oldIndex == 0 || newIndex == 0)) {
        if (oldIndex == 0) {
            _dropCachedHeightForRow(0);
            if (const auto cell = _cellAtRow(1))
                cell->setIsTopCell(true);
            _heightForRow(0);
        } else {
            _dropCachedHeightForRow(1);
            if (const auto cell = _cellAtRow(0))
                cell->setIsTopCell(false);
            _heightForRow(1);
        }
    }
    _remeasureRow(newIndex);
    // Within one batch the deletion uses the old numbering and the insertion the new one. Moving
    // row 0 to row 2 of three therefore deletes 0 and inserts 2, and the row count stays at three.
    _tableView->deleteRowsAtIndexPathsWithRowAnimation({{0, oldIndex}}, _rowAnimation());
    _tableView->insertRowsAtIndexPathsWithRowAnimation({{0, newIndex}}, _rowAnimation());
    _tableView->endUpdates();
    const auto item = model ? model->listItemAtIndexPath({0, newIndex}) : nullptr;
    if (count > 1 && item && item->wantsHighlightOnInsert())
        _dimOldCellsForNewItemAtIndex(newIndex);
}

// The removed item is passed in because the model no longer holds it, and its address is the key
// needed to clear the height cache. An entry left behind would go on counting towards the total
// content height.
void KSLockScreenNotificationListView::updateForRemovalOfItemAtIndexRemovedItem(
    long index, const std::shared_ptr<KSAwayListItem>& item) {
    const auto model = _model.lock();
    _openUpdate();
    // The next item is already model row 0 while its cell is still table row 1. It becomes the top
    // cell and is measured again with the unlock action text.
    if (index == 0 && model && model->count() > 0) {
        _dropCachedHeightForRow(0);
        if (const auto cell = _cellAtRow(1))
            cell->setIsTopCell(true);
        _heightForRow(0);
    }
    if (item) {
        _rowHeightCache.erase(item.get());
        _cachedItems.erase(item.get());
    }
    _tableView->deleteRowsAtIndexPathsWithRowAnimation({{0, index}}, _rowAnimation());
    _tableView->endUpdates();
    if (!model || model->count() == 0)
        _tableView->setAlwaysBounceVertical(false);
    _updateTotalContentHeightAndBottomPocket();
}

// Used for bulk removal, where no single index applies: all cached heights are dropped and the
// table is reloaded without a batch or row animation. Heights are measured again as the table asks
// for them.
void KSLockScreenNotificationListView::updateForRemovalOfItems() {
    _rowHeightCache.clear();
    _cachedItems.clear();
    _tableView->reloadData();
    const auto model = _model.lock();
    if (!model || model->count() == 0)
        _tableView->setAlwaysBounceVertical(false);
    _updateTotalContentHeightAndBottomPocket();
}

// Releases the idle timer and stops pending fades, but leaves the cells at their present alpha,
// unlike _resetAllFadeTimers.
void KSLockScreenNotificationListView::prepareForRemoval() {
    _setIdleTimerDisabled(false);
    _invalidateFadeTimers();
}

// --- Heights and pockets

double KSLockScreenNotificationListView::_heightForRow(long row) {
    const auto model = _model.lock();
    const auto item = model ? model->listItemAtIndexPath({0, row}) : nullptr;
    if (item) {
        const auto cached = _rowHeightCache.find(item.get());
        if (cached != _rowHeightCache.end())
            return cached->second;
    }
    const double width = _tableView->bounds().width();
    double height = 0;
    if (const auto bulletin = std::dynamic_pointer_cast<KSAwayBulletinListItem>(item)) {
        const auto secondary = bulletin->secondaryContentViewController();
        // Only a view that is already loaded counts; measuring a row does not force the secondary
        // content to load.
        const Size secondarySize =
            secondary && secondary->viewIfLoaded() ? secondary->viewIfLoaded()->frame().size : Size{};
        height = KSLockScreenBulletinCell::
            rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
                bulletin->title(), bulletin->subtitle(), bulletin->message(), bulletin->maxMessageLines(),
                Size{}, secondarySize, bulletin->hasEventDate(), width, row == 0);
    } else if (const auto card = std::dynamic_pointer_cast<KSAwayCardListItem>(item)) {
        const auto thumbnail = card->cardThumbnail();
        height = KSLockScreenBulletinCell::
            rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
                card->title(), std::nullopt, card->body(), 0, thumbnail ? thumbnail->size() : Size{}, Size{}, false,
                width, row == 0);
    } else if (std::dynamic_pointer_cast<KSSnoozedAlarmListItem>(item)) {
        height = KSLockScreenSnoozedAlarmCell::rowHeight();
    } else if (const auto alert = std::dynamic_pointer_cast<KSAwaySystemAlertItem>(item)) {
        height = KSLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth(alert->title(), alert->message(),
                                                                            width);
    }
    // Before the first layout the table has no width, and a height measured then would be wrong
    // for good once cached. Such a result is returned but not kept.
    if (item && std::fabs(width) >= kMinimumMeasuredWidth) {
        _rowHeightCache[item.get()] = static_cast<float>(height);
        _cachedItems[item.get()] = item;
    }
    return height;
}

void KSLockScreenNotificationListView::_updateTotalContentHeightAndBottomPocket() {
    double total = 0;
    // Only rows that have been measured contribute, which is why the update methods call
    // _heightForRow before they come here. Cached heights of 80, 60 and 100 give a total of 240.
    for (const auto& [item, height] : _rowHeightCache)
        total += height;
    _totalContentHeight = total;
    const auto model = _model.lock();
    _tableView->setAlwaysBounceVertical(model && model->count() > 0);
    _updateBottomPocket();
}

void KSLockScreenNotificationListView::_updateBottomPocket() {
    // The line shows while content remains below the visible part. With a total of 900 and a table
    // 500 high, it shows at offsets under 400 and goes at 400. A total of 300 gives a limit of
    // -200, so a short list at offset 0 has no line.
    _bottomPocketView->setAlpha(
        _tableView->contentOffset().y < _totalContentHeight - _tableView->frame().height() ? 1 : 0);
}

// --- Table data source and delegate

long KSLockScreenNotificationListView::tableViewNumberOfRowsInSection(TKTableView&, long) {
    const auto model = _model.lock();
    return model ? model->count() : 0;
}

// Picks the identifier from the item's type, reuses or creates the matching cell, and lets
// _fillCell set its content. If there is no model, no item or an unknown item type, it logs the
// error and returns a blank cell, since the table must be given one.
std::shared_ptr<TKTableViewCell>
KSLockScreenNotificationListView::tableViewCellForRowAtIndexPath(TKTableView& tableView,
                                                                 const TKIndexPath& indexPath) {
    const auto model = _model.lock();
    const auto item = model ? model->listItemAtIndexPath(indexPath) : nullptr;
    std::string identifier;
    if (std::dynamic_pointer_cast<KSSnoozedAlarmListItem>(item)) {
        identifier = kSnoozedAlarmCellIdentifier;
    } else if (std::dynamic_pointer_cast<KSAwayBulletinListItem>(item)) {
        identifier = kBulletinCellIdentifier;
    } else if (std::dynamic_pointer_cast<KSAwaySystemAlertItem>(item)) {
        identifier = kSystemAlertCellIdentifier;
    } else if (std::dynamic_pointer_cast<KSAwayCardListItem>(item)) {
        identifier = kPassfoldCellIdentifier;
    } else {
        KSLogCommon().error(
            "Lock screen notification table view is being asked for a cell with no corresponding item.");
        return TKTableViewCell::make<KSLockScreenNotificationCell>(TKTableViewCellStyle::Default,
                                                                   kThrowawayCellIdentifier);
    }
    auto cell = std::dynamic_pointer_cast<KSLockScreenNotificationCell>(
        tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        if (identifier == kSnoozedAlarmCellIdentifier) {
            cell = TKTableViewCell::make<KSLockScreenSnoozedAlarmCell>(TKTableViewCellStyle::Default,
                                                                       identifier);
        } else if (identifier == kBulletinCellIdentifier) {
            cell = TKTableViewCell::make<KSLockScreenBulletinCell>(TKTableViewCellStyle::Default, identifier);
        } else if (identifier == kPassfoldCellIdentifier) {
            cell = TKTableViewCell::make<KSLockScreenPassfoldCell>(TKTableViewCellStyle::Default, identifier);
        } else {
            // Only the system alert identifier can reach this branch, as unknown items have
            // already returned above. A new item type needs its own case here as well.
            cell =
                TKTableViewCell::make<KSLockScreenSystemAlertCell>(TKTableViewCellStyle::Default, identifier);
        }
    }
    _fillCell(cell, item, indexPath.row);
    cell->setContentScrollViewWidth(bounds().width());
    return cell;
}

// Cells are reused, so each branch must overwrite what an earlier row may have left, including
// setting null where the item has no value. The shared settings at the end apply to every item
// type.
void KSLockScreenNotificationListView::_fillCell(const std::shared_ptr<KSLockScreenNotificationCell>& cell,
                                                 const std::shared_ptr<KSAwayListItem>& item, long row) {
    cell->setDelegate(sharedFromThis<KSLockScreenNotificationListView>());
    const auto factory = KSShellServices::current().lock().lockScreenActionContextFactory();
    if (const auto snoozed = std::dynamic_pointer_cast<KSSnoozedAlarmListItem>(item)) {
        // The unchecked cast relies on tableViewCellForRowAtIndexPath, which gives this item type
        // the alarm identifier and so this cell class.
        const auto alarmCell = std::static_pointer_cast<KSLockScreenSnoozedAlarmCell>(cell);
        alarmCell->setIcon(snoozed->iconImage());
        std::string title = KSIconLocalizedString("ALARM_SNOOZING");
        // A lookup that hands back its own key has found no translation, so the English text is
        // used instead of showing the key to the user.
        if (title == "ALARM_SNOOZING")
            title = "Snoozing:";
        alarmCell->setPrimaryText(title);
        alarmCell->setFireDate(snoozed->fireDate());
        alarmCell->setLockScreenActionContext(factory->lockScreenActionContextForSnoozedAlarmItem(*snoozed));
    } else if (const auto card = std::dynamic_pointer_cast<KSAwayCardListItem>(item)) {
        cell->setPrimaryText(card->title());
        cell->setSecondaryText(card->body());
        cell->setIcon(card->iconImage());
        cell->setAttachmentImage(card->cardThumbnail());
        cell->setRelevanceDateLabel(nullptr);
        cell->setLockScreenActionContext(factory->lockScreenActionContextForCardItem(card->cardItem()));
    } else if (const auto alert = std::dynamic_pointer_cast<KSAwaySystemAlertItem>(item)) {
        cell->setIcon(alert->iconImage());
        cell->setPrimaryText(alert->title());
        cell->setSecondaryText(alert->message());
        cell->setRelevanceDateLabel(nullptr);
        cell->setLockScreenActionContext(
            alert->currentAlert() ? factory->lockScreenActionContextForAlertItem(alert->currentAlert())
                                  : nullptr);
        cell->setButtonLabelHandler(alert->buttonLabel(), alert);
    } else if (const auto bulletinItem = std::dynamic_pointer_cast<KSAwayBulletinListItem>(item)) {
        const auto active = bulletinItem->activeBulletin();
        cell->setPrimaryText(bulletinItem->title());
        cell->setSubtitleText(bulletinItem->subtitle());
        cell->setIcon(bulletinItem->iconImage());
        // A bulletin with an event shows two times: the event's own in the event label and the
        // publishing time in the relevance label. Without an event, the relevance label shows the
        // item's date and the event label is cleared.
        cell->setEventDateLabel(active && active->hasEventDate ? dateLabelForDate(bulletinItem->date())
                                                               : nullptr);
        cell->setRelevanceDateLabel(dateLabelForDate(
            bulletinItem->hasEventDate() ? bulletinItem->publishDate() : bulletinItem->date()));
        cell->setSecondaryText(bulletinItem->message());
        cell->setSecondaryTextNumberOfLinesTreatAsUpperBound(bulletinItem->maxMessageLines(), true);
        cell->setSecondaryContentViewController(bulletinItem->secondaryContentViewController());
        cell->setAttachmentImage(bulletinItem->attachmentImage());
        cell->setLockScreenActionContext(
            active ? factory->lockScreenActionContextForBulletin(active, active->defaultAction,
                                                                 kLockScreenOrigin, true, nullptr)
                   : nullptr);
        cell->setButtonLabelHandler(bulletinItem->buttonLabel(), bulletinItem);
    }
    // A row that scrolls in during a dim or fade-back must match the rows already visible, so it
    // takes the current alpha. The new item stays at full alpha, and with no new item the index is
    // -1, which matches no row.
    cell->setContentAlpha(row == _indexOfNewItem ? 1 : _currentTextAlpha);
    cell->setIsTopCell(row == 0);
    cell->resetScrollView();
}

// Decides which rows can be swiped open. Bulletins can, system alerts only while their alert
// exists and permits dismissal, and snoozed alarms only with a notification request. Cards and
// rows without an item cannot, which agrees with the empty action list they get below.
bool KSLockScreenNotificationListView::tableViewCanEditRowAtIndexPath(TKTableView&,
                                                                      const TKIndexPath& indexPath) {
    const auto model = _model.lock();
    const auto item = model ? model->listItemAtIndexPath(indexPath) : nullptr;
    if (std::dynamic_pointer_cast<KSAwayBulletinListItem>(item))
        return true;
    if (const auto alert = std::dynamic_pointer_cast<KSAwaySystemAlertItem>(item)) {
        return alert->currentAlert() && alert->currentAlert()->allowLockScreenDismissal();
    }
    if (const auto snoozed = std::dynamic_pointer_cast<KSSnoozedAlarmListItem>(item)) {
        return snoozed->notificationRequest() != nullptr;
    }
    return false;
}

double KSLockScreenNotificationListView::tableViewHeightForRowAtIndexPath(TKTableView&,
                                                                          const TKIndexPath& indexPath) {
    return _heightForRow(indexPath.row);
}

void KSLockScreenNotificationListView::tableViewWillDisplayCellForRowAtIndexPath(
    TKTableView&, const std::shared_ptr<TKTableViewCell>& cell, const TKIndexPath& indexPath) {
    cell->setBackgroundColor(TKColor::clearColor());
    const auto model = _model.lock();
    const auto item = model ? model->listItemAtIndexPath(indexPath) : nullptr;
    // Fades in an item the first time it is displayed, but only if it has company. The flag is
    // cleared below in either case, so the row does not fade again when it is scrolled away and
    // back.
    if (model && model->count() > 1 && item && item->isNewItem()) {
        const auto content = cell->contentView();
        content->setAlpha(0);
        TKView::animateWithDurationAnimations(kInsertFadeInDuration, [content] { content->setAlpha(1); });
    }
    if (item)
        item->setIsNewItem(false);
}

void KSLockScreenNotificationListView::tableViewDidEndDisplayingCellForRowAtIndexPath(
    TKTableView&, const std::shared_ptr<TKTableViewCell>& cell, const TKIndexPath&) {
    // Takes the fire date away from an alarm cell that is no longer shown. _fillCell sets it again
    // when the cell is next used.
    if (const auto alarmCell = std::dynamic_pointer_cast<KSLockScreenSnoozedAlarmCell>(cell)) {
        alarmCell->setFireDate(std::nullopt);
    }
}

// Builds the swipe actions for a row. The handlers capture the bulletin, alert or request itself
// rather than the row number, so they still act on the right item if rows are inserted or removed
// while the actions are open.
std::vector<std::shared_ptr<TKTableViewRowAction>>
KSLockScreenNotificationListView::tableViewEditActionsForRowAtIndexPath(TKTableView&,
                                                                        const TKIndexPath& indexPath) {
    const auto model = _model.lock();
    const auto item = model ? model->listItemAtIndexPath(indexPath) : nullptr;
    const bool first = indexPath.row == 0;
    const bool last = model && indexPath.row == model->count() - 1;
    const std::weak_ptr<KSLockScreenNotificationListView> weakSelf =
        sharedFromThis<KSLockScreenNotificationListView>();
    if (const auto bulletinItem = std::dynamic_pointer_cast<KSAwayBulletinListItem>(item)) {
        const auto bulletin = bulletinItem->activeBulletin();
        return _cellButtonFactory->rowActionsForBulletinIsFirstIsLastHandler(
            bulletin, first, last, [weakSelf, bulletin](const TDBulletinAction& action, const TKIndexPath&) {
                const auto self = weakSelf.lock();
                // The view and its delegate are both looked up when the action is tapped; if
                // either is gone by then, nothing happens.
                const auto delegate = self ? self->_delegate.lock() : nullptr;
                if (!delegate)
                    return;
                auto context = KSShellServices::current()
                                   .lock().lockScreenActionContextFactory()
                                   ->lockScreenActionContextForBulletin(bulletin, action, kLockScreenOrigin,
                                                                        true, nullptr);
                if (!context) {
                    // An action without a block of its own (dismissing) still acts on its bulletin.
                    context = std::make_shared<KSLockScreenActionContext>();
                    context->setIdentifier(action.identifier);
                    context->setBulletin(bulletin);
                }
                delegate->handleLockScreenActionWithContext(context);
            });
    }
    if (const auto alert = std::dynamic_pointer_cast<KSAwaySystemAlertItem>(item)) {
        // The alert is held weakly so that an open row does not keep it alive. If it has gone away
        // before the tap, the handler does nothing.
        const std::weak_ptr<KSAlertItem> weakAlert = alert->currentAlert();
        return _cellButtonFactory->rowActionsForAlertItemIsFirstIsLastHandler(
            alert->currentAlert(), first, last, [weakAlert] {
                if (const auto alertItem = weakAlert.lock())
                    alertItem->deactivate();
            });
    }
    if (const auto snoozed = std::dynamic_pointer_cast<KSSnoozedAlarmListItem>(item)) {
        const auto request = snoozed->notificationRequest();
        return _cellButtonFactory->rowActionsForSnoozedAlarmNotificationRequestIsFirstIsLastHandler(
            request, first, last, [request] {
                // Cancelling the pending request is all this does when tapped. The clock manager
                // is not created for the purpose, so without one the tap has no effect.
                if (const auto clock = KSShellServices::current().notifications().clockNotificationManagerIfExists()) {
                    clock->removePendingNotificationRequestsWithIdentifier(request->identifier());
                }
            });
    }
    return {};
}

void KSLockScreenNotificationListView::tableViewWillBeginSwipingRowAtIndexPath(TKTableView&,
                                                                               const TKIndexPath&) {
    // Held from the start of the swipe until tableViewDidEndSwipingRowAtIndexPath, so the display
    // does not time out while the user chooses an action.
    _setIdleTimerDisabled(true);
}

void KSLockScreenNotificationListView::tableViewDidEndSwipingRowAtIndexPath(TKTableView&,
                                                                            const TKIndexPath&) {
    _setIdleTimerDisabled(false);
}

// --- Fading

void KSLockScreenNotificationListView::_applyTextAlphaToOldCells(double alpha) {
    for (const auto& path : _tableView->indexPathsForVisibleRows()) {
        if (path.row == _indexOfNewItem)
            continue;
        if (const auto cell = _cellAtRow(path.row))
            cell->setContentAlpha(alpha);
    }
}

// Draws attention to a new row by dimming the others, then schedules the fade back. The index and
// alpha are stored before the animation starts, so cells filled in the meantime already get the
// right values. A second new item simply restarts the sequence with itself as the bright row.
void KSLockScreenNotificationListView::_dimOldCellsForNewItemAtIndex(long index) {
    _indexOfNewItem = index;
    _currentTextAlpha = kDimmedAlpha;
    const std::weak_ptr<KSLockScreenNotificationListView> weakSelf =
        sharedFromThis<KSLockScreenNotificationListView>();
    TKView::animateWithDurationAnimations(kDimDuration, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        for (const auto& path : self->_tableView->indexPathsForVisibleRows()) {
            if (path.row == self->_indexOfNewItem)
                continue;
            if (const auto cell = self->_cellAtRow(path.row)) {
                cell->setContentAlpha(kDimmedAlpha);
                cell->setIsTopCell(false);
            }
        }
        // The loop has cleared the top mark from the dimmed rows and skipped the new one, so row 0
        // is marked afterwards whichever of the two it is.
        if (const auto top = self->_cellAtRow(0))
            top->setIsTopCell(true);
    });
    // A fade-back still running for an earlier item would brighten the rows that have just been
    // dimmed. The pointer must also be cleared, as _startFadeBack does nothing while a link
    // exists.
    if (_displayLink) {
        _displayLink->invalidate();
        _displayLink = nullptr;
    }
    if (_oldTextDisabledTimer)
        _oldTextDisabledTimer->invalidate();
    _oldTextDisabledTimer = RunLoopTimer::withTimeInterval(kFadeBackDelay, false, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_oldTextDisabledTimer = nullptr;
            self->_startFadeBack();
        }
    });
    // The common modes let the timer fire while a touch is being tracked, which the default mode
    // alone would hold up.
    RunLoop::main().addTimerForMode(_oldTextDisabledTimer, RunLoopMode::Common);
}

void KSLockScreenNotificationListView::_startFadeBack() {
    if (_displayLink)
        return;
    // Zero marks that no frame has arrived yet; _fadeTick replaces it with the first frame's
    // timestamp.
    _fadeStartTimestamp = 0;
    const std::weak_ptr<KSLockScreenNotificationListView> weakSelf =
        sharedFromThis<KSLockScreenNotificationListView>();
    _displayLink = TKDisplayLink::displayLinkWithTarget([weakSelf](TKDisplayLink& link) {
        if (const auto self = weakSelf.lock())
            self->_fadeTick(link);
    });
    _displayLink->setFrameInterval(kFadeBackFrameInterval);
    _displayLink->addToRunLoopForMode(RunLoop::main(), RunLoopMode::Common);
}

void KSLockScreenNotificationListView::_fadeTick(TKDisplayLink& link) {
    if (_fadeStartTimestamp == 0) {
        _fadeStartTimestamp = link.timestamp();
        return;
    }
    _currentTextAlpha =
        std::min(1.0, kDimmedAlpha + kFadeBackRate * (link.timestamp() - _fadeStartTimestamp));
    _applyTextAlphaToOldCells(_currentTextAlpha);
    if (_currentTextAlpha >= 1) {
        link.invalidate();
        _displayLink = nullptr;
        // With the fade finished there is no special row any more, so later alpha changes reach
        // every visible cell.
        _indexOfNewItem = -1;
    }
}

void KSLockScreenNotificationListView::_invalidateFadeTimers() {
    if (_oldTextDisabledTimer) {
        _oldTextDisabledTimer->invalidate();
        _oldTextDisabledTimer = nullptr;
    }
    if (_displayLink) {
        _displayLink->invalidate();
        _displayLink = nullptr;
    }
}

// Ends any dimming at once, without animation. It runs when a drag begins or the screen goes off,
// so a fade in progress does not compete with the alphas set by a swipe.
void KSLockScreenNotificationListView::_resetAllFadeTimers() {
    _invalidateFadeTimers();
    _currentTextAlpha = 1;
    _indexOfNewItem = -1;
    for (const auto& cell : visibleNotificationCells())
        cell->setContentAlpha(1);
}

// Animates the cells visible at the time of the call, apart from the one given. Passing null for
// it includes them all.
void KSLockScreenNotificationListView::_setOtherCellsAlphaAnimated(
    const std::shared_ptr<KSLockScreenNotificationCell>& except, double alpha) {
    const auto cells = visibleNotificationCells();
    TKView::animateWithDurationAnimations(kSwipeDimDuration, [cells, except, alpha] {
        for (const auto& cell : cells) {
            if (cell != except)
                cell->setContentAlpha(alpha);
        }
    });
}

// --- Scrolling

bool KSLockScreenNotificationListView::_setIdleTimerDisabled(bool disabled) {
    if (disabled == idleTimerHeld)
        return false;
    idleTimerHeld = disabled;
    if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists()) {
        backlight->setIdleTimerDisabledForReason(disabled, kIdleTimerReason);
    }
    return true;
}

bool KSLockScreenNotificationListView::_isTable(const std::shared_ptr<TKScrollView>& scrollView) const {
    return scrollView.get() == _tableView.get();
}

bool KSLockScreenNotificationListView::_isRightToLeft() const {
    return effectiveUserInterfaceLayoutDirection() == TKUserInterfaceLayoutDirection::RightToLeft;
}

// Records the starting offset along the axis that matters, vertical for the table and horizontal
// for a cell. A cell drag also dims the other cells and settles, for the whole gesture, whether it
// leads to the passcode.
void KSLockScreenNotificationListView::scrollViewWillBeginDragging(
    const std::shared_ptr<TKScrollView>& scrollView) {
    _resetAllFadeTimers();
    const auto delegate = _delegate.lock();
    _lastDistanceScrolled = 0;
    if (_isTable(scrollView)) {
        _startingScrollOffset = scrollView->contentOffset().y;
        if (delegate)
            delegate->listViewDidBeginScrolling(*this);
        return;
    }
    _startingScrollOffset = scrollView->contentOffset().x;
    const auto cellScrollView = std::dynamic_pointer_cast<KSLockScreenNotificationScrollView>(scrollView);
    const auto cell = cellScrollView ? cellScrollView->associatedCell() : nullptr;
    if (!cell)
        return;
    if (delegate)
        delegate->listViewCellDidBeginScrolling(*this, cell);
    _setOtherCellsAlphaAnimated(cell, kDimmedAlpha);
    const auto context = cell->lockScreenActionContext();
    // The passcode is needed when the device is not authenticated and the cell either has no
    // context or has one that requires an unlock it cannot bypass. A context that needs no unlock,
    // or that may bypass the lock, runs its action directly when the drag ends.
    if (!isAuthenticated() && (!context || (context->requiresUIUnlock() && !context->canBypassPinLock()))) {
        _cellScrollingToPasscode = true;
    }
}

void KSLockScreenNotificationListView::scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) {
    const bool table = _isTable(scrollView);
    const double offset = table ? scrollView->contentOffset().y : scrollView->contentOffset().x;
    const double distance = std::fabs(offset - _startingScrollOffset);
    const double threshold = idleTimerThreshold();
    // Takes the hold when a drag crosses the threshold, not on each event beyond it. With a
    // threshold of 30 and distances of 10, 25, 34 and 50, only 34 qualifies, because the previous
    // distance was still below 30. Movement without a finger down does not count.
    if (scrollView->isDragging() && distance >= threshold && _lastDistanceScrolled < threshold) {
        _setIdleTimerDisabled(true);
    }
    _lastDistanceScrolled = distance;
    if (table) {
        const auto model = _model.lock();
        // The upper line shows once rows have moved up past the edge. Pulling an already topmost
        // list down gives a negative offset and keeps the line hidden.
        _topPocketView->setAlpha(model && model->count() > 0 && scrollView->contentOffset().y > 0 ? 1 : 0);
        _updateBottomPocket();
        return;
    }
    if (_cellScrollingToPasscode) {
        if (const auto cellScrollView =
                std::dynamic_pointer_cast<KSLockScreenNotificationScrollView>(scrollView)) {
            _moveLockScreenWithCellScrollView(*cellScrollView);
        }
    }
}

// Makes the lock screen's page follow a cell that is dragged towards the passcode. Here d is how
// far the page has been pulled from rest; nothing moves until the cell has passed the threshold t.
// The cell's content is shifted by the same distance, with the sign matching the layout direction.
void KSLockScreenNotificationListView::_moveLockScreenWithCellScrollView(
    KSLockScreenNotificationScrollView& scrollView) {
    const auto delegate = _delegate.lock();
    const auto lockScrollView = delegate ? delegate->lockScreenScrollView() : nullptr;
    if (!lockScrollView)
        return;
    const double o = scrollView.contentOffset().x;
    const double w = scrollView.frame().width();
    const double t = KSLockScreenNotificationScrollView::scrollThresholdForPasscodeScroll();
    const auto target = _pageTargets.find(&scrollView);
    const bool decelerating = scrollView.isDecelerating() && target != _pageTargets.end();
    double d = 0;
    if (_isRightToLeft()) {
        // Right to left, a cell rests at offset 0 and opens towards w. If it is coasting back to
        // rest, the page shrinks its distance in proportion to o, so both arrive at 0 together.
        // Otherwise, with t at 50 and o at 120, the page moves by 70.
        if (decelerating && target->second != w) {
            d = o * _scrollDecelerationRatio;
        } else {
            d = o >= t ? o - t : 0;
        }
        lockScrollView->setContentOffset({d, 0});
    } else {
        // Left to right, a cell rests at w and opens towards 0. With w 320, t 50 and o 200, d is
        // 70 and the page stands 70 short of its resting offset. When coasting back, the remaining
        // distance is scaled by the ratio instead: at a ratio of 0.5 and o of 260, d is 30.
        if (decelerating && target->second != 0) {
            d = (target->second - o) * _scrollDecelerationRatio;
        } else {
            d = o <= w - t ? w - t - o : 0;
        }
        lockScrollView->setContentOffset({lockScrollView->bounds().width() - d, 0});
        d = -d;
    }
    if (const auto cell = scrollView.associatedCell()) {
        cell->setContentTranslation(d);
    }
}

void KSLockScreenNotificationListView::scrollViewWillEndDraggingWithVelocityTargetContentOffset(
    const std::shared_ptr<TKScrollView>& scrollView, const Point&, Point* targetContentOffset) {
    // Remembers where a released cell will come to rest, which the deceleration code needs to tell
    // opening from falling back. The entry is erased in _endScrollingForScrollView.
    if (!_isTable(scrollView) && targetContentOffset)
        _pageTargets[scrollView.get()] = targetContentOffset->x;
}

void KSLockScreenNotificationListView::scrollViewDidEndDraggingWillDecelerate(
    const std::shared_ptr<TKScrollView>& scrollView, bool decelerate) {
    // With no coasting to follow, no deceleration callback will come, so the gesture is finished
    // here. Otherwise scrollViewDidEndDecelerating finishes it.
    if (!decelerate) {
        _endScrollingForScrollView(scrollView);
        return;
    }
    if (_isTable(scrollView) || !_cellScrollingToPasscode)
        return;
    const auto delegate = _delegate.lock();
    const auto lockScrollView = delegate ? delegate->lockScreenScrollView() : nullptr;
    if (!lockScrollView)
        return;
    const double o = scrollView->contentOffset().x;
    const auto target = _pageTargets.find(scrollView.get());
    const double pageTarget = target != _pageTargets.end() ? target->second : 0;
    const double cellDistance = _isRightToLeft() ? o : pageTarget - o;
    const double lockDistance = _isRightToLeft()
                                    ? lockScrollView->contentOffset().x
                                    : lockScrollView->bounds().width() - lockScrollView->contentOffset().x;
    // Scales the cell's remaining travel to the page's, so the page continues from where the
    // finger left it. Left to right, a cell at 200 falling back to 320 has 120 to go; if the page
    // is 70 from rest, the ratio is about 0.58. A cell already at its target gives 0, which avoids
    // dividing by zero.
    _scrollDecelerationRatio =
        std::fabs(cellDistance) < kMinimumMeasuredWidth ? 0 : lockDistance / cellDistance;
    // A new drag on either view during the coasting would upset the ratio just computed.
    // scrollViewDidEndDecelerating enables both again.
    scrollView->setScrollEnabled(false);
    lockScrollView->setScrollEnabled(false);
}

void KSLockScreenNotificationListView::scrollViewDidEndDecelerating(
    const std::shared_ptr<TKScrollView>& scrollView) {
    if (!_isTable(scrollView)) {
        scrollView->setScrollEnabled(true);
        const auto delegate = _delegate.lock();
        if (const auto lockScrollView = delegate ? delegate->lockScreenScrollView() : nullptr) {
            lockScrollView->setScrollEnabled(true);
        }
    }
    _endScrollingForScrollView(scrollView);
}

// Closes every gesture, whether it coasted or not. For a cell it tells the delegate, runs or notes
// the action, lets the lock screen settle and restores the alphas; the scroll position is put back
// last, once nothing needs to read it.
void KSLockScreenNotificationListView::_endScrollingForScrollView(
    const std::shared_ptr<TKScrollView>& scrollView) {
    if (_setIdleTimerDisabled(false)) {
        if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists())
            backlight->resetLockScreenIdleTimer();
    }
    const auto delegate = _delegate.lock();
    if (_isTable(scrollView)) {
        if (delegate)
            delegate->listViewDidEndScrolling(*this);
        return;
    }
    _pageTargets.erase(scrollView.get());
    const auto cellScrollView = std::dynamic_pointer_cast<KSLockScreenNotificationScrollView>(scrollView);
    const auto cell = cellScrollView ? cellScrollView->associatedCell() : nullptr;
    if (!cell)
        return;
    if (delegate)
        delegate->listViewCellDidEndScrolling(*this, cell);
    const double rest = _isRightToLeft() ? 0 : scrollView->frame().width();
    // Half a point of tolerance keeps rounding from being taken for an opened cell. At a rest of
    // 320, an offset of 319.8 counts as closed and 0 as opened.
    const bool awayFromRest = std::fabs(scrollView->contentOffset().x - rest) >= 0.5;
    bool leaveDimmed = false;
    if (awayFromRest) {
        const auto context = cell->lockScreenActionContext();
        if (_cellScrollingToPasscode) {
            // The action cannot run before the passcode is given, so it is only noted with the
            // delegate. The other branch hands it over to be carried out now.
            if (delegate)
                delegate->noteUnlockActionChanged(context);
        } else {
            if (delegate)
                delegate->handleLockScreenActionWithContext(context);
            // Such an action leaves the lock screen in place, so the cells stay as they are until
            // the plug-in is disabled. The observer armed here then brings back the others' alpha.
            if (context && !context->deactivateAwayController()) {
                setUpdateCellsToVisibleOnPluginWillDisable(true);
                cell->setResetsScrollOnPluginWillDisable(true);
                leaveDimmed = true;
            }
        }
    } else if (delegate) {
        // The cell fell back to rest, so an action noted earlier no longer applies.
        delegate->noteUnlockActionChanged(nullptr);
    }
    const auto lockScrollView = delegate ? delegate->lockScreenScrollView() : nullptr;
    if (_cellScrollingToPasscode && lockScrollView) {
        // The page was moved by setting its offset from code, which brings no end-of-deceleration
        // callback of its own. Its delegate is told directly so that it can settle on the page
        // reached.
        if (const auto lockDelegate = lockScrollView->delegate())
            lockDelegate->scrollViewDidEndDecelerating(lockScrollView);
    }
    if (!leaveDimmed)
        _setOtherCellsAlphaAnimated(cell, 1);
    if (_cellScrollingToPasscode) {
        // The flag goes first: setting the offset can call scrollViewDidScroll, which would
        // otherwise drag the lock screen's page back along with the cell.
        _cellScrollingToPasscode = false;
        scrollView->setContentOffset({rest, 0});
        cell->setContentTranslation(0);
    }
}
