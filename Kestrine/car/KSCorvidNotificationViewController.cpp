/*
 * Turns the context changes reported by the banner target into cells that animate in and out of
 * one notification view. Input runs the other way: gestures, knob turns and menu events end in
 * dismissCurrent or selectCurrent, which tell the target or open the choice of sub-actions. A
 * dismissed cell leaves only when the target reports its new context back. While the choice is up
 * there is a context but no current cell, and the select and tap handlers rely on that. The state
 * falls back to kStateNone in an animation's completion, not when the context goes.
 */
#include "car/KSCorvidNotificationViewController.h"

#include "car/KSCarBannerNotificationView.h"
#include "car/KSCorvidAlertItemBannerSource.h"
#include "car/KSCorvidBannerCell.h"
#include "car/KSCorvidBannerItem.h"
#include "car/KSCorvidBulletinBannerSource.h"
#include "car/KSCorvidSessionConfiguring.h"
#include "car/KSCorvidSystemGestureManager.h"
#include "base/KSSystemGestureLocationForTouch.h"
#include "hardware/KSSystemGestureType.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "kestrineui/KSUIBannerTargetManager.h"
#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerView.h"
#include "toolkit/TKAlertController.h"
#include "toolkit/TKSwipeGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKTouch.h"

namespace {

// The car banner's idiom: the banner height of a car screen.
constexpr std::int64_t kCarBannerIdiom = 1;

// Sets both animated properties together, so the same helper serves for the start position outside
// the animation and the end position inside it.
void applyAttributes(TKView& view, const KSCorvidNotificationLayoutAttributes& attributes) {
    view.setFrame(attributes.frame);
    view.setAlpha(attributes.alpha);
}

} // namespace

std::shared_ptr<KSCorvidNotificationViewController>
KSCorvidNotificationViewController::make(std::shared_ptr<KSCorvidSessionConfiguring> configuration,
                                         std::shared_ptr<KSCorvidSystemGestureManager> systemGestureManager) {
    auto controller = std::make_shared<KSCorvidNotificationViewController>(
        std::move(configuration), std::move(systemGestureManager), KSUIBannerTargetManager::sharedInstance());
    // The observer is set here and not in the constructor, because a shared pointer to the
    // controller exists only once make_shared has returned.
    controller->_bannerTarget->setObserver(
        std::static_pointer_cast<KSCorvidBannerTargetObserver>(controller));
    return controller;
}

// The initializers run in the order the members are declared, so the sources can use
// _configuration and the identifier of _bannerTarget. They must read the member _configuration, as
// the parameter has been moved from by then. Without a configuration the screen counts as not
// touch capable.
KSCorvidNotificationViewController::KSCorvidNotificationViewController(
    std::shared_ptr<KSCorvidSessionConfiguring> configuration,
    std::shared_ptr<KSCorvidSystemGestureManager> systemGestureManager,
    const std::weak_ptr<KSUIBannerTargetManager>& bannerTargets)
    : _configuration(std::move(configuration)), _systemGestureManager(std::move(systemGestureManager)),
      _touchCapable(_configuration && (_configuration->interactionAffordances() &
                                       (kKSCorvidInteractionAffordanceHighFidelityTouch |
                                        kKSCorvidInteractionAffordanceLowFidelityTouch)) != 0),
      _bannerTarget(KSCorvidBannerTarget::make(bannerTargets)),
      _alertItemSource(KSCorvidBannerSource::make<KSCorvidAlertItemBannerSource>(
          bannerTargets, _configuration, _bannerTarget->bannerTargetIdentifier())),
      _bulletinSource(KSCorvidBannerSource::make<KSCorvidBulletinBannerSource>(
          bannerTargets, _configuration, _bannerTarget->bannerTargetIdentifier())) {}

KSCorvidNotificationViewController::~KSCorvidNotificationViewController() {
    if (_cancelNotificationTapGestureRecognizer && _systemGestureManager) {
        _systemGestureManager->removeGestureRecognizer(_cancelNotificationTapGestureRecognizer);
    }
    // The observer is cleared before the invalidation, so that a context change caused by it is
    // not reported to a controller that is being destroyed.
    _bannerTarget->setObserver({});
    _bannerTarget->invalidate();
}

void KSCorvidNotificationViewController::loadView() {
    _notificationsLayout = std::make_shared<KSCorvidNotificationLayout>();
    // Only the height is set; the transition spacing stays 0, so a banner travels exactly its own
    // height.
    _notificationsLayout->setNotificationHeight(KSUIBannerViewHeightForTargetIdiom(kCarBannerIdiom));
    _notificationsView = std::make_shared<KSCarBannerNotificationView>(Rect{});
    _notificationsView->setBackgroundColor(TKColor::clearColor());
    // The controller owns the recognizers, so their actions capture it weakly; a strong capture
    // would form a cycle and keep it alive.
    const std::weak_ptr<KSCorvidNotificationViewController> weakSelf =
        sharedFromThis<KSCorvidNotificationViewController>();
    const auto target = std::static_pointer_cast<const void>(sharedFromThis<KSCorvidNotificationViewController>());

    _backGestureRecognizer = std::make_shared<TKTapGestureRecognizer>(target, [weakSelf](TKGestureRecognizer&) {
        if (const auto self = weakSelf.lock()) {
            self->_performBackGesture();
        }
    });
    _backGestureRecognizer->setAllowedPressTypes({TKPressType::Back});
    _selectGestureRecognizer = std::make_shared<TKTapGestureRecognizer>(target, [weakSelf](TKGestureRecognizer&) {
        if (const auto self = weakSelf.lock()) {
            self->_performSelectGesture();
        }
    });
    _selectGestureRecognizer->setAllowedPressTypes({TKPressType::Select});
    _cellTapGestureRecognizer = std::make_shared<TKTapGestureRecognizer>(target, [weakSelf](TKGestureRecognizer& tap) {
        const auto self = weakSelf.lock();
        const auto cell = self ? self->_currentCell : nullptr;
        // The recognizer sits on the whole notification view, so the tap is tested against the
        // cell itself. With no current cell, as during the choice of sub-actions, it does nothing.
        if (cell && cell->pointInsideWithEvent(tap.locationInView(cell), nullptr)) {
            self->collectionViewDidSelectItem(0);
        }
    });
    _dismissNotificationTouchpadSwipeGestureRecognizer = std::make_shared<TKSwipeGestureRecognizer>(
        target, [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) {
                self->_performSwipeGesture(recognizer);
            }
        });
    // Indirect touches come from a touchpad, so a swipe made directly on the screen does not
    // trigger this recognizer.
    _dismissNotificationTouchpadSwipeGestureRecognizer->setAllowedTouchTypes({TKTouchType::Indirect});
    _dismissNotificationTouchpadSwipeGestureRecognizer->setDirection(TKSwipeGestureRecognizerDirectionUp);
    for (const std::shared_ptr<TKGestureRecognizer>& recognizer :
         {std::static_pointer_cast<TKGestureRecognizer>(_backGestureRecognizer),
          std::static_pointer_cast<TKGestureRecognizer>(_selectGestureRecognizer),
          std::static_pointer_cast<TKGestureRecognizer>(_cellTapGestureRecognizer),
          std::static_pointer_cast<TKGestureRecognizer>(_dismissNotificationTouchpadSwipeGestureRecognizer)}) {
        _notificationsView->addGestureRecognizer(recognizer);
    }
    setView(_notificationsView);
}

std::shared_ptr<KSCarBannerNotificationView> KSCorvidNotificationViewController::_collectionView() {
    // Called for its side effect: loading the view runs loadView, which creates _notificationsView
    // and the layout. Code that uses the layout therefore calls this method first.
    view();
    KS_ASSERT(_notificationsView != nullptr, "we must have a collectionView before we try to perform updates");
    return _notificationsView;
}

bool KSCorvidNotificationViewController::handleMenuEvent() {
    // The flag answers for one event only: a tap outside the banner sets it, and the first menu
    // event after it, or the end of the animation, clears it. Without it that event could be
    // passed on as unhandled although it belongs to the tap.
    if (_dismissingForSystemGesture) {
        _dismissingForSystemGesture = false;
        return true;
    }
    if (_state != kStateShowingBanner) {
        return false;
    }
    dismissCurrent();
    return true;
}

bool KSCorvidNotificationViewController::wheelChangedWithEvent(std::int64_t detents) {
    // The sign of the turn does not matter, so -1 and 3 both dismiss. The state is still
    // kStateShowingBanner while the choice is up, hence the separate test for a presented
    // controller.
    if (detents == 0 || presentedViewController() || _state != kStateShowingBanner) {
        return false;
    }
    dismissCurrent();
    return true;
}

void KSCorvidNotificationViewController::dismissCurrent() {
    _bannerTarget->noteContextCanceled(_currentContext);
}

void KSCorvidNotificationViewController::selectCurrent() {
    const auto item = _currentContext ? std::dynamic_pointer_cast<KSCorvidBannerItem>(_currentContext->item())
                                      : nullptr;
    // An item of another type, or one without modal sub-actions, falls through to the plain
    // selection below.
    if (item && item->shouldShowModalSubActions()) {
        _presentSubActionsForItem(*item);
        return;
    }
    _bannerTarget->noteContextSelected(_currentContext);
}

void KSCorvidNotificationViewController::setSuspendedCancellingCurrentForReason(bool suspended,
                                                                                bool cancellingCurrent,
                                                                                const std::string& reason) {
    _bannerTarget->setSuspendedCancellingCurrentForReason(suspended, cancellingCurrent, reason);
}

void KSCorvidNotificationViewController::corvidBannerTargetDidChangeContextWithDismissReason(
    KSCorvidBannerTarget& target, std::int32_t dismissReason) {
    // A report that names the context already shown changes nothing; going on would remove the
    // cell and build it again.
    if (target.currentContext() == _currentContext) {
        return;
    }
    const std::shared_ptr<KSUIBannerContext> newContext = target.currentContext();
    if (newContext) {
        // The window shows itself before the cell goes in.
        _setState(kStateShowingBanner);
    }
    const auto collectionView = _collectionView();
    // The old context and cell are kept in locals because the fields are switched before the
    // update: _cellForCurrentContext reads the new _currentContext and asserts that _currentCell
    // is null. Going from banner A to B thus removes A's cell and inserts B's in one animation,
    // while going from A to nothing only removes.
    const std::shared_ptr<KSUIBannerContext> oldContext = _currentContext;
    const std::shared_ptr<KSCorvidBannerCell> oldCell = _currentCell;
    const bool choiceWasUp = _currentSubActionLabels.has_value();
    _currentContext = newContext;
    _currentCell = nullptr;
    _currentSubActionLabels.reset();
    // A controller presented for the old context, such as the choice of its sub-actions, must not
    // outlive that context.
    if (oldContext && presentedViewController()) {
        dismissViewControllerAnimatedCompletion(true, nullptr);
    }
    // While the choice of sub-actions was up, its banner's cell had gone already.
    _performBatchUpdate(oldContext && !choiceWasUp ? oldCell : nullptr, dismissReason, newContext != nullptr);
}

void KSCorvidNotificationViewController::_performBatchUpdate(const std::shared_ptr<KSCorvidBannerCell>& removed,
                                                             std::optional<std::int32_t> reason, bool insert) {
    const auto collectionView = _collectionView();
    // The width is read afresh at each update, so the view may be created with an empty frame and
    // sized later.
    _notificationsLayout->prepareLayoutWithItemCountWidth(insert ? 1 : 0, collectionView->bounds().size.width);
    if (removed && reason) {
        removed->noteWillDismissWithReason(*reason);
    }
    // Asked for after the layout is prepared, since the distance depends on whether a new banner
    // follows. It is empty when no banner was laid out before.
    const auto disappearing = _notificationsLayout->finalLayoutAttributesForDisappearingItem();
    std::shared_ptr<KSCorvidBannerCell> inserted;
    if (insert) {
        inserted = _cellForCurrentContext();
        // The start position is set without animation, even if the caller is inside an animation
        // block; otherwise the cell could be seen moving to its start. The initial attributes
        // exist here because the layout was prepared with one item.
        TKView::performWithoutAnimation([&] {
            applyAttributes(*inserted, *_notificationsLayout->initialLayoutAttributesForAppearingItem());
            collectionView->addSubview(inserted);
        });
        _willDisplayCell(inserted);
    }
    const std::weak_ptr<KSCorvidNotificationViewController> weakSelf =
        sharedFromThis<KSCorvidNotificationViewController>();
    // The animations block captures locals by reference and so has to run before this method
    // returns. The completion runs later and therefore holds its own copy of the removed cell and
    // a weak pointer to the controller.
    TKView::animateWithDurationAnimationsCompletion(
        kTransitionDuration,
        [&] {
            if (removed && disappearing) {
                applyAttributes(*removed, *disappearing);
            }
            if (inserted) {
                applyAttributes(*inserted, *_notificationsLayout->layoutAttributesForItem());
            }
        },
        [weakSelf, removed](bool) {
            const auto self = weakSelf.lock();
            // The old cell leaves the view even if the controller has gone in the meantime; the
            // rest needs the controller.
            if (removed) {
                removed->removeFromSuperview();
            }
            if (!self) {
                return;
            }
            if (removed) {
                self->_didEndDisplayingCell(removed);
            }
            self->_notificationsLayout->finalizeCollectionViewUpdates();
            if (self->_currentCell) {
                self->_currentCell->noteDidAppear();
            }
            // The context decides, not the cell: during the choice of sub-actions there is no cell
            // but still a context, so the state stays. The same holds if a new banner arrived
            // while the old one was fading.
            if (!self->_currentContext) {
                self->_setState(kStateNone);
            }
            self->_dismissingForSystemGesture = false;
        });
}

std::shared_ptr<KSCorvidBannerCell> KSCorvidNotificationViewController::_cellForCurrentContext() {
    // Both conditions are set up by the caller, which assigns the new context and clears the old
    // cell before the update. The cell made here becomes _currentCell at once, so input can reach
    // it while it is still sliding in.
    KS_ASSERT(_currentContext != nullptr, "shouldn't be asking for a cell when we don't have a currentNotification");
    KS_ASSERT(_currentCell == nullptr, "we can only be showing one notification at a time");
    const auto attributes = _notificationsLayout->layoutAttributesForItem();
    auto cell = std::make_shared<KSCorvidBannerCell>(attributes ? attributes->frame : Rect{});
    cell->setCorvidSessionConfiguration(_configuration);
    cell->setBannerContext(_currentContext);
    cell->noteWillAppear();
    _currentCell = cell;
    return cell;
}

void KSCorvidNotificationViewController::_willDisplayCell(const std::shared_ptr<KSCorvidBannerCell>& cell) {
    // The recognizer is made for the first banner and kept when another replaces it, so it is
    // registered once for a run of banners. Without a system gesture manager there is none.
    if (!_cancelNotificationTapGestureRecognizer && _systemGestureManager) {
        const std::weak_ptr<KSCorvidNotificationViewController> weakSelf =
            sharedFromThis<KSCorvidNotificationViewController>();
        _cancelNotificationTapGestureRecognizer = std::make_shared<TKTapGestureRecognizer>(
            std::static_pointer_cast<const void>(sharedFromThis<KSCorvidNotificationViewController>()),
            [weakSelf](TKGestureRecognizer&) {
                if (const auto self = weakSelf.lock()) {
                    self->_performCancelNotificationTapGesture();
                }
            });
        // The tap that puts the banner away is still delivered to the view it hit.
        _cancelNotificationTapGestureRecognizer->setCancelsTouchesInView(false);
        // The delegate is set before the recognizer is registered, so that touches on the banner
        // are filtered from the first one on.
        _cancelNotificationTapGestureRecognizer->setDelegate(
            std::static_pointer_cast<TKGestureRecognizerDelegate>(
                sharedFromThis<KSCorvidNotificationViewController>()));
        _systemGestureManager->addGestureRecognizerWithType(_cancelNotificationTapGestureRecognizer,
                                                            KSSystemGestureTypeRoadlinkBannerDismiss);
    }
    if (const auto delegate = this->delegate()) {
        delegate->notificationViewControllerWillDisplayBannerView(*this, *cell);
    }
}

void KSCorvidNotificationViewController::_didEndDisplayingCell(const std::shared_ptr<KSCorvidBannerCell>& cell) {
    cell->noteDidDismiss();
    // When B has replaced A, this runs for A while _currentCell is B, and the recognizer must
    // stay. When A goes with no successor, _currentCell is already null and the recognizer is
    // removed.
    if (!_currentCell || _currentCell == cell) {
        if (_cancelNotificationTapGestureRecognizer && _systemGestureManager) {
            _systemGestureManager->removeGestureRecognizer(_cancelNotificationTapGestureRecognizer);
        }
        _cancelNotificationTapGestureRecognizer = nullptr;
        _currentCell = nullptr;
    }
}

void KSCorvidNotificationViewController::_presentSubActionsForItem(const KSCorvidBannerItem& item) {
    // The pause lasts while the driver chooses; the handler of the chosen action lifts it after
    // reporting the choice.
    _bannerTarget->setPausedForUserInteraction(true);
    const std::vector<std::string> labels = item.subActionLabels();
    _currentSubActionLabels = labels;
    const std::shared_ptr<KSCorvidBannerCell> cell = _currentCell;
    // Clearing the cell makes the select and tap handlers ignore input meant for the choice.
    // _currentContext stays, because the actions report against it, and the layout without an item
    // lets the banner fade out in place.
    _currentCell = nullptr;
    _performBatchUpdate(cell, 1, false);

    const auto alert = std::make_shared<TKAlertController>(item.title(), item.message());
    const std::weak_ptr<KSCorvidNotificationViewController> weakSelf =
        sharedFromThis<KSCorvidNotificationViewController>();
    std::vector<std::shared_ptr<TKAlertAction>> actions;
    for (std::size_t index = 0; index < labels.size(); ++index) {
        // The last label is the cancelling one; with three labels that is index 2. Each handler
        // captures its index in the label order, so reversing the actions below does not change
        // what is reported.
        const bool last = index + 1 == labels.size();
        actions.push_back(std::make_shared<TKAlertAction>(
            labels[index], last ? TKAlertActionStyle::Cancel : TKAlertActionStyle::Default,
            [weakSelf, index](TKAlertAction&) {
                const auto self = weakSelf.lock();
                if (!self) {
                    return;
                }
                self->_bannerTarget->noteContextSubActionSelected(self->_currentContext, index);
                self->_bannerTarget->setPausedForUserInteraction(false);
            }));
    }
    // One or two choices read best with the cancelling one first.
    if (actions.size() <= 2) {
        std::reverse(actions.begin(), actions.end());
    }
    for (const auto& action : actions) {
        alert->addAction(action);
    }
    // The preferred action is the last label's in both cases: two labels were reversed, so it is
    // at the front, while three keep their order and have it at the back. The test also keeps
    // front() and back() from an empty vector.
    if (!labels.empty()) {
        alert->setPreferredAction(labels.size() <= 2 ? actions.front() : actions.back());
    }
    presentViewControllerAnimatedCompletion(alert, true, nullptr);
}

void KSCorvidNotificationViewController::_performBackGesture() { dismissCurrent(); }

void KSCorvidNotificationViewController::_performSelectGesture() {
    // The state alone is not enough, since it also covers the choice of sub-actions, when there is
    // no cell.
    if (_state == kStateShowingBanner && _currentCell) {
        selectCurrent();
    }
}

void KSCorvidNotificationViewController::collectionViewDidSelectItem(std::size_t item) {
    KS_ASSERT(item == 0, "we only support a maximum of one item");
    if (_currentCell) {
        selectCurrent();
    }
}

void KSCorvidNotificationViewController::_performSwipeGesture(TKGestureRecognizer& recognizer) {
    const auto* swipe = dynamic_cast<TKSwipeGestureRecognizer*>(&recognizer);
    // The direction is a set of bits, so it is masked rather than compared. A recognizer that is
    // not a swipe is ignored.
    if (swipe && (swipe->direction() & TKSwipeGestureRecognizerDirectionUp) != 0) {
        dismissCurrent();
    }
}

void KSCorvidNotificationViewController::_performCancelNotificationTapGesture() {
    // Set before the dismissal, so that a menu event arriving from then on is taken as part of
    // this tap.
    _dismissingForSystemGesture = true;
    dismissCurrent();
}

bool KSCorvidNotificationViewController::gestureRecognizerShouldReceiveTouch(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKTouch>& touch) {
    // Only the tap outside the banner is filtered; other recognizers receive their touches. A
    // touch inside the cell is refused here, so that tapping the banner selects it and does not
    // also dismiss it.
    if (recognizer != _cancelNotificationTapGestureRecognizer || !_currentCell || !touch) {
        return true;
    }
    const Point location = KSSystemGestureLocationForTouch(*recognizer, *touch, _currentCell);
    return !_currentCell->pointInsideWithEvent(location, nullptr);
}

void KSCorvidNotificationViewController::_setState(std::int32_t state) {
    if (state == _state) {
        return;
    }
    const std::int32_t previous = _state;
    // The new state is stored before the delegate is told, so state() already answers it during
    // the call. One banner replacing another keeps state 1 and sends nothing.
    _state = state;
    if (const auto delegate = this->delegate()) {
        delegate->notificationViewControllerStateDidChangeFrom(*this, previous);
    }
}
