#pragma once

#include "legacylock/KSLockScreenNotificationViewDelegate.h"

#include "toolkit/TKTableView.h"

#include <map>
#include <memory>

class KSAwayListItem;
class KSLockScreenNotificationCell;
class KSLockScreenNotificationScrollView;
class KSLockScreenNotificationTableView;
class KSNotificationRowActionFactory;
class RunLoopTimer;
class TKDisplayLink;
class TKPanGestureRecognizer;

// The legacy lock screen's notification list: a plain table in a clipping
// container, with hairline pocket lines above and below, one row per list
// item of its model. It applies the model's changes as row insertions,
// deletions and reloads inside one table update, caches row heights per
// item, dims older rows while a new one arrives and fades them back, keeps
// the idle timer off while the user scrolls, and turns a sideways swipe on a
// row into the row's action, or, when the passcode is needed first, drags
// the lock screen's page scroller towards the passcode page. Main thread.
class KSLockScreenNotificationListView final : public TKView,
                                               public TKTableViewDataSource,
                                               public TKTableViewDelegate {
public:
    static constexpr double kDimmedAlpha = 0.2;
    static constexpr double kDimDuration = 0.15;
    static constexpr double kFadeBackDelay = 5;
    static constexpr double kFadeBackRate = 0.16;
    static constexpr long kFadeBackFrameInterval = 6;
    static constexpr double kSwipeDimDuration = 0.1;
    static constexpr double kInsertFadeInDuration = 0.5;
    static constexpr const char* kIdleTimerReason = "KSLockScreenNotificationListViewWillBeginDragging";

    static std::shared_ptr<KSLockScreenNotificationListView> withFrame(const Rect& frame);
    // Use withFrame.
    KSLockScreenNotificationListView();
    ~KSLockScreenNotificationListView() override;

    std::shared_ptr<KSLockScreenNotificationViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLockScreenNotificationViewDelegate>& delegate);
    std::shared_ptr<KSLockScreenNotificationModel> model() const { return _model.lock(); }
    void setModel(const std::shared_ptr<KSLockScreenNotificationModel>& model);
    const std::shared_ptr<KSLockScreenNotificationTableView>& tableView() const { return _tableView; }
    const std::shared_ptr<TKView>& topPocketView() const { return _topPocketView; }
    const std::shared_ptr<TKView>& bottomPocketView() const { return _bottomPocketView; }

    // --- Geometry read by the lock screen
    Rect scrollableRegion() const;
    // The union of the rows in sight, in this view's coordinates (zero when none).
    Rect visibleRegionUsingPresentationLayer(bool usePresentationLayer) const;
    std::shared_ptr<TKPanGestureRecognizer> scrollingGesture() const;
    std::vector<std::shared_ptr<KSLockScreenNotificationCell>> visibleNotificationCells() const;
    void scrollToTopOfListAnimated(bool animated);
    double currentTextAlpha() const { return _currentTextAlpha; }
    bool isFading() const { return _displayLink != nullptr || _oldTextDisabledTimer != nullptr; }

    // --- State from the lock screen
    void setInScreenOffMode(bool screenOff);
    void lockScreenDidEndScrollingOnPage(std::int64_t page);
    bool updateCellsToVisibleOnPluginWillDisable() const { return _updateCellsToVisibleOnPluginWillDisable; }
    void setUpdateCellsToVisibleOnPluginWillDisable(bool update);

    // --- Model changes (the model changes when the delegate hears noteListViewReadyForModelUpdate)
    void updateForAdditionOfItemAtIndexAllowHighlightOnInsert(long index, bool allowHighlight);
    void updateForModificationOfItemWithOldIndexAndNewIndex(long oldIndex, long newIndex);
    void updateForRemovalOfItemAtIndexRemovedItem(long index, const std::shared_ptr<KSAwayListItem>& item);
    void updateForRemovalOfItems();
    void prepareForRemoval();

    // --- Table data source and delegate
    long tableViewNumberOfRowsInSection(TKTableView& tableView, long section) override;
    std::shared_ptr<TKTableViewCell> tableViewCellForRowAtIndexPath(TKTableView& tableView,
                                                                    const TKIndexPath& indexPath) override;
    bool tableViewCanEditRowAtIndexPath(TKTableView& tableView, const TKIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TKTableView& tableView, const TKIndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(TKTableView& tableView,
                                                   const std::shared_ptr<TKTableViewCell>& cell,
                                                   const TKIndexPath& indexPath) override;
    void tableViewDidEndDisplayingCellForRowAtIndexPath(TKTableView& tableView,
                                                        const std::shared_ptr<TKTableViewCell>& cell,
                                                        const TKIndexPath& indexPath) override;
    std::vector<std::shared_ptr<TKTableViewRowAction>>
    tableViewEditActionsForRowAtIndexPath(TKTableView& tableView, const TKIndexPath& indexPath) override;
    void tableViewWillBeginSwipingRowAtIndexPath(TKTableView& tableView,
                                                 const TKIndexPath& indexPath) override;
    void tableViewDidEndSwipingRowAtIndexPath(TKTableView& tableView, const TKIndexPath& indexPath) override;

    // --- Scrolling of the table and of each row's swipe page
    void scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;
    void
    scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<TKScrollView>& scrollView,
                                                             const Point& velocity,
                                                             Point* targetContentOffset) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>& scrollView,
                                                bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) override;

    void layoutSubviews() override;

private:
    void _fillCell(const std::shared_ptr<KSLockScreenNotificationCell>& cell,
                   const std::shared_ptr<KSAwayListItem>& item, long row);
    double _heightForRow(long row);
    void _dropCachedHeightForRow(long row);
    void _remeasureRow(long row);
    void _updateTotalContentHeightAndBottomPocket();
    void _updateBottomPocket();
    std::shared_ptr<KSLockScreenNotificationCell> _cellAtRow(long row) const;
    TKTableViewRowAnimation _rowAnimation() const;
    void _openUpdate();
    // Dims every row but the new one and starts the wait before the fade back.
    void _dimOldCellsForNewItemAtIndex(long index);
    // Stops the fade timer and the display link.
    void _invalidateFadeTimers();
    void _resetAllFadeTimers();
    void _startFadeBack();
    void _fadeTick(TKDisplayLink& link);
    void _applyTextAlphaToOldCells(double alpha);
    void _setOtherCellsAlphaAnimated(const std::shared_ptr<KSLockScreenNotificationCell>& except,
                                     double alpha);
    void _endScrollingForScrollView(const std::shared_ptr<TKScrollView>& scrollView);
    void _moveLockScreenWithCellScrollView(KSLockScreenNotificationScrollView& scrollView);
    bool _isTable(const std::shared_ptr<TKScrollView>& scrollView) const;
    bool _isRightToLeft() const;

    std::shared_ptr<KSLockScreenNotificationTableView> _tableView;
    std::shared_ptr<TKView> _tableHeaderView;
    std::shared_ptr<TKView> _tableFooterView;
    std::shared_ptr<TKView> _topPocketView;
    std::shared_ptr<TKView> _bottomPocketView;
    std::shared_ptr<TKView> _containerView;
    std::weak_ptr<KSLockScreenNotificationViewDelegate> _delegate;
    std::weak_ptr<KSLockScreenNotificationModel> _model;
    std::shared_ptr<TKDisplayLink> _displayLink;
    double _currentTextAlpha = 1;
    double _fadeStartTimestamp = 0;
    std::shared_ptr<RunLoopTimer> _oldTextDisabledTimer;
    long _indexOfNewItem = -1;
    bool _cellScrollingToPasscode = false;
    double _scrollDecelerationRatio = 0;
    std::map<const KSAwayListItem*, float> _rowHeightCache;
    // Keeps the cached items alive while their heights are cached.
    std::map<const KSAwayListItem*, std::shared_ptr<KSAwayListItem>> _cachedItems;
    double _totalContentHeight = 0;
    double _startingScrollOffset = 0;
    double _lastDistanceScrolled = 0;
    std::map<const TKScrollView*, double> _pageTargets;
    std::shared_ptr<KSNotificationRowActionFactory> _cellButtonFactory;
    bool _updateCellsToVisibleOnPluginWillDisable = false;
    std::shared_ptr<Object> _pluginObserverToken;

    // The process-wide idle-timer hold of every list view; answers whether it changed.
    static bool _setIdleTimerDisabled(bool disabled);
};
