/*
 * Keeps notification requests in a column, the latest insert on top, and turns a press on a cell
 * into a long look and a tap into an action. _requests and _listedIdentifiers hold what is listed,
 * _rows the part outside hidden sections with measured heights, _rowTops the offsets, and _cells
 * the view controllers of the rows in sight. A change passes through these in that order, then
 * _noteContentChangeFrom lays out the cells and informs the destination delegate. That weakly held
 * delegate also supplies content and rules on long looks and actions, and its answers are handled
 * in callbacks that check the list again.
 */
#include "usernotifications/NCNotificationPriorityListViewController.h"

#include "usernotifications/NCNotificationContentProviders.h"
#include "usernotifications/NCNotificationListSight.h"

#include "dispatch/DispatchQueue.h"
#include "graphics/TKColor.h"

#include "toolkit/TKLongPressGestureRecognizer.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKViewControllerTransitioning.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <utility>

namespace {

// The list's own content changes: what runs alongside them runs at once, what
// runs after them once their duration has passed on the main queue.
class ContentTransitionCoordinator final : public TKViewControllerTransitionCoordinator {
public:
    bool isAnimated() const override { return true; }
    TimeInterval transitionDuration() const override {
        return NCNotificationPriorityListViewController::kContentTransitionDuration;
    }
    bool isCancelled() const override { return false; }
    // The animation runs inside this call, while the completion is stored for run to call later.
    // Either block may be empty.
    bool animateAlongsideTransitionCompletion(Block animation, Block completion) override {
        if (animation) animation(*this);
        if (completion) _completions.push_back(std::move(completion));
        return true;
    }
    // Runs the completions later; the coordinator lives until then.
    static void run(const std::shared_ptr<ContentTransitionCoordinator>& coordinator) {
        // The completions are read when the delay ends, not when it is set, so one added in
        // between is still called, in the order of adding.
        DispatchQueue::main()->after(coordinator->transitionDuration(), [coordinator] {
            for (const auto& completion : coordinator->_completions) completion(*coordinator);
        });
    }

private:
    std::vector<Block> _completions;
};

// clearAllNonPersistent puts both _requests and _rows through this one test, which keeps the two
// in step.
bool isPersistent(const NCNotificationRequestRef& request) { return !request->options().dismissAutomatically; }

// Grows the long look out of its cell's rect (in the window) to its frame
// over a dimmed window, and shrinks it back into the rect as it goes.
class LongLookTransition final : public Object,
                                 public TKViewControllerTransitioningDelegate,
                                 public TKViewControllerAnimatedTransitioning {
public:
    // Both rects are in the window's space and stay fixed for the life of the object. One object
    // animates both directions, since the dimming view made on the way in has to be at hand on the
    // way out.
    LongLookTransition(Rect source, Rect target) : _source(source), _target(target) {}

    std::shared_ptr<TKViewControllerAnimatedTransitioning>
    animationControllerForPresentedControllerPresentingControllerSourceController(
        const std::shared_ptr<TKViewController>&, const std::shared_ptr<TKViewController>&,
        const std::shared_ptr<TKViewController>&) override {
        return sharedFromThis<LongLookTransition>();
    }
    std::shared_ptr<TKViewControllerAnimatedTransitioning>
    animationControllerForDismissedController(const std::shared_ptr<TKViewController>&) override {
        return sharedFromThis<LongLookTransition>();
    }
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        return NCNotificationPriorityListViewController::kContentTransitionDuration;
    }
    // Serves the presentation and the dismissal alike: it picks the end frame and the end dimming
    // by direction, then runs one shared set of animations and one shared completion.
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override {
        const auto to = context->viewControllerForKey(TKTransitionContextToViewControllerKey);
        const auto from = context->viewControllerForKey(TKTransitionContextFromViewControllerKey);
        // The direction is read off the controllers: on the way in, the one arriving was presented
        // by the one leaving. On the way out the arriving one is the presenter, so the test fails.
        const bool presenting = to && to->presentingViewController() == from;
        const auto longLook = context->viewForKey(presenting ? TKTransitionContextToViewKey : TKTransitionContextFromViewKey);
        const auto container = context->containerView();
        // The dimming view goes in before the long look, so that the long look lies above it. Both
        // get their starting state here, clear and at the cell's rect, for the animation to move
        // away from.
        if (presenting && longLook && container) {
            _dimmingView = std::make_shared<TKView>(container->bounds());
            _dimmingView->setBackgroundColor(TKColor::blackColor());
            _dimmingView->setAlpha(0);
            container->addSubview(_dimmingView);
            longLook->setFrame(_source);
            container->addSubview(longLook);
        }
        const Rect end = presenting ? _target : _source;
        const double dimming = presenting ? kDimmingAlpha : 0;
        // A local copy lets the blocks below hold the view itself, with no need of this object.
        const auto dimmingView = _dimmingView;
        const auto complete = [context, dimmingView, presenting](bool) {
            const bool completed = !context->transitionWasCancelled();
            // The dimming view goes when the long look ends up off screen. Presenting and
            // completed (true, true) keeps it, presenting but cancelled (true, false) removes it,
            // dismissing and completed (false, true) removes it, and dismissing but cancelled
            // (false, false) keeps it.
            if (dimmingView && presenting != completed) dimmingView->removeFromSuperview();
            context->completeTransition(completed);
        };
        const auto animations = [longLook, end, dimmingView, dimming] {
            if (longLook) longLook->setFrame(end);
            if (dimmingView) dimmingView->setAlpha(dimming);
        };
        // Without animation the end state is set at once, and the completion still has to run, for
        // it is what reports the end of the transition to the context.
        if (!context->isAnimated()) {
            animations();
            complete(true);
            return;
        }
        TKView::animateWithDurationAnimationsCompletion(transitionDuration(context), animations, complete);
    }

private:
    static constexpr double kDimmingAlpha = 0.4;
    Rect _source;
    Rect _target;
    std::shared_ptr<TKView> _dimmingView;
};

} // namespace

// Converts through the view's own hierarchy, with a null destination standing for the window. A
// rect that comes without a view is handed back unchanged.
Rect NCNotificationPriorityListViewControllerDestinationDelegate::notificationListViewControllerConvertRectToLocalWindowSpace(
    NCNotificationPriorityListViewController&, const Rect& rect, const std::shared_ptr<TKView>& view) {
    return view ? view->convertRectToView(rect, nullptr) : rect;
}

// The sizing controller is a short look that only measures: it gets one request after another in
// _cellHeightForNotificationRequest and does not join _cells.
NCNotificationPriorityListViewController::NCNotificationPriorityListViewController()
    : _sizingViewController(
          std::make_shared<NCNotificationViewController>(nullptr, NCNotificationViewController::Look::Short)) {}

void NCNotificationPriorityListViewController::setDestinationDelegate(
    const std::shared_ptr<NCNotificationPriorityListViewControllerDestinationDelegate>& d) {
    // Forgetting the raise gesture request makes the update below see a change, so a new delegate
    // hears of an audio message that is already on top. Otherwise the update would find the same
    // request and stay silent.
    _destinationDelegate = d;
    _raiseGestureRequest = nullptr;
    _updateRaiseGestureRequest();
}

// Asking for the view first gets loadView to run, which is where _collectionView is made.
const std::shared_ptr<TKScrollView>& NCNotificationPriorityListViewController::collectionView() {
    view();
    return _collectionView;
}

void NCNotificationPriorityListViewController::loadView() {
    _collectionView = std::make_shared<TKScrollView>(Rect{});
    _collectionView->setAlwaysBounceVertical(true);
    _collectionView->setDelegate(std::dynamic_pointer_cast<TKScrollViewDelegate>(shared_from_this()));
    // The list owns the recognizer, so the handler holds the list weakly; a strong hold would tie
    // the two in a cycle. shared_from_this also needs the list to be owned by a shared pointer by
    // now, which rules this work out of the constructor.
    _longPressGestureRecognizer = std::make_shared<TKLongPressGestureRecognizer>(
        shared_from_this(), [weakSelf = std::weak_ptr<NCNotificationPriorityListViewController>(
                                 std::static_pointer_cast<NCNotificationPriorityListViewController>(shared_from_this()))](
                                TKGestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) self->_handleLongPress(recognizer);
        });
    _collectionView->addGestureRecognizer(_longPressGestureRecognizer);
    setView(_collectionView);
}

// Matches by identifier, not by object, so a newer request for the same notification finds the one
// it replaces. The request must not be null. _listedIdentifiers has to mirror _requests: an
// identifier missing from it makes a listed request impossible to find here. The iterator lasts
// only until _requests is next inserted into or erased from.
std::vector<NCNotificationRequestRef>::iterator
NCNotificationPriorityListViewController::_find(const NCNotificationRequestRef& request) {
    // A new request, the usual case, is known at once not to be listed.
    if (!_listedIdentifiers.contains(request->notificationIdentifier())) return _requests.end();
    return std::find_if(_requests.begin(), _requests.end(), [&request](const NCNotificationRequestRef& listed) {
        return listed->notificationIdentifier() == request->notificationIdentifier();
    });
}

// The end is also the answer for a request that is listed but whose section is hidden, so callers
// that found it in _requests must still check.
std::vector<NCNotificationPriorityListViewController::Row>::iterator
NCNotificationPriorityListViewController::_findRow(const NCNotificationRequestRef& request) {
    return std::find_if(_rows.begin(), _rows.end(), [&request](const Row& row) {
        return row.request->notificationIdentifier() == request->notificationIdentifier();
    });
}

// The height is measured here and then reused by each layout. A request whose content changes
// therefore needs a new row, as modifyNotificationRequest and reloadNotificationRequest give it.
NCNotificationPriorityListViewController::Row
NCNotificationPriorityListViewController::_measuredRow(const NCNotificationRequestRef& request) {
    return Row{request, _cellHeightForNotificationRequest(request)};
}

// Walks _requests in order, so the rows keep the order of the list with the hidden ones left out.
// It measures them all anew, which makes it dearer than the single-row edits elsewhere.
void NCNotificationPriorityListViewController::_rebuildRows() {
    _rows.clear();
    for (const auto& request : _requests) {
        if (!_hiddenSections.hides(request)) _rows.push_back(_measuredRow(request));
    }
    _rowsDidChange();
}

// A request already listed under the same identifier is taken out first and so moves to the top:
// with B, A listed, inserting a new A gives A, B. One from a hidden section is listed too, but
// gets no row until its section is shown.
void NCNotificationPriorityListViewController::insertNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) return;
    // Has to be read before the rows change, since _noteContentChangeFrom compares it with what is
    // visible afterwards.
    const bool hadContent = hasVisibleContent();
    if (const auto listed = _find(request); listed != _requests.end()) {
        _requests.erase(listed);
        if (const auto row = _findRow(request); row != _rows.end()) _rows.erase(row);
    }
    _requests.insert(_requests.begin(), request);
    _listedIdentifiers.insert(request->notificationIdentifier());
    if (!_hiddenSections.hides(request)) _rows.insert(_rows.begin(), _measuredRow(request));
    _rowsDidChange();
    _noteContentChangeFrom(hadContent);
}

// Swaps the request in place, so it keeps its position where an insert would move it to the top. A
// request that is not listed is ignored.
void NCNotificationPriorityListViewController::modifyNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) return;
    const auto listed = _find(request);
    if (listed == _requests.end()) return;
    *listed = request;
    if (const auto row = _findRow(request); row != _rows.end()) *row = _measuredRow(request);
    _rowsDidChange();
    _noteContentChangeFrom(true);
}

void NCNotificationPriorityListViewController::removeNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) return;
    const auto listed = _find(request);
    if (listed == _requests.end()) return;
    // A long look must not outlive its request, so it is closed before the request leaves the
    // list.
    if (_longLookRequest && _longLookRequest->notificationIdentifier() == request->notificationIdentifier()) {
        _setLongLookRequest(nullptr);
    }
    _requests.erase(listed);
    _listedIdentifiers.erase(request->notificationIdentifier());
    if (const auto row = _findRow(request); row != _rows.end()) _rows.erase(row);
    _rowsDidChange();
    _noteContentChangeFrom(true);
    // Told last, when the rows and cells no longer hold the request. It is sent even if the
    // request had no cell in sight or its section was hidden.
    _didEndDisplaying({request});
}

NCNotificationRequestRef NCNotificationPriorityListViewController::_firstShownRequest() const {
    return _rows.empty() ? nullptr : _rows.front().request;
}

NCNotificationRequestRef NCNotificationPriorityListViewController::notificationRequestShowingHintText() const {
    return _firstShownRequest();
}

bool NCNotificationPriorityListViewController::hasVisibleContent() const {
    return _firstShownRequest() != nullptr;
}

// Hidden requests lose their rows but stay in _requests, so showing the section again brings them
// back at their old places. A false from hide ends the call with no rebuild and no word to the
// delegate.
void NCNotificationPriorityListViewController::hideRequestsForNotificationSectionIdentifier(
    const std::string& section, const std::string& subSection) {
    const bool hadContent = hasVisibleContent();
    if (!_hiddenSections.hide(section, subSection)) return;
    _rebuildRows();
    _noteContentChangeFrom(hadContent);
}

void NCNotificationPriorityListViewController::showRequestsForNotificationSectionIdentifier(
    const std::string& section, const std::string& subSection) {
    const bool hadContent = hasVisibleContent();
    if (!_hiddenSections.show(section, subSection)) return;
    _rebuildRows();
    _noteContentChangeFrom(hadContent);
}

// The old requests are moved aside before anything else, so that they can still be reported once
// the list is empty. On a list that was already empty the delegate is still told of an update, as
// content was and is absent.
void NCNotificationPriorityListViewController::clearAll() {
    const bool hadContent = hasVisibleContent();
    const auto cleared = std::exchange(_requests, {});
    _listedIdentifiers.clear();
    _rows.clear();
    _rowsDidChange();
    _setLongLookRequest(nullptr);
    _noteContentChangeFrom(hadContent);
    _didEndDisplaying(cleared);
}

void NCNotificationPriorityListViewController::clearAllNonPersistent() {
    const bool hadContent = hasVisibleContent();
    std::vector<NCNotificationRequestRef> cleared;
    // The predicate also does the bookkeeping. It runs once for each request, so each one removed
    // is noted once, in list order, and leaves _listedIdentifiers along with _requests.
    std::erase_if(_requests, [this, &cleared](const NCNotificationRequestRef& request) {
        if (isPersistent(request)) return false;
        cleared.push_back(request);
        _listedIdentifiers.erase(request->notificationIdentifier());
        return true;
    });
    std::erase_if(_rows, [](const Row& row) { return !isPersistent(row.request); });
    _rowsDidChange();
    // Must follow the erasing, because _find looks at what is left. A long look of a persistent
    // request stays up.
    if (_longLookRequest && _find(_longLookRequest) == _requests.end()) _setLongLookRequest(nullptr);
    _noteContentChangeFrom(hadContent);
    _didEndDisplaying(cleared);
}

// Callers pass the requests they have already taken out of the list. Locking once keeps the
// delegate alive through the whole loop.
void NCNotificationPriorityListViewController::_didEndDisplaying(const std::vector<NCNotificationRequestRef>& requests) {
    const auto delegate = _destinationDelegate.lock();
    if (!delegate) return;
    for (const auto& request : requests) {
        delegate->notificationListViewControllerDidEndDisplayingCellForNotificationRequest(*this, request);
    }
}

// Takes whether anything was visible before the change and compares it with now. A first request
// in an empty list goes from false to true and announces initial content, the last one leaving
// goes from true to false and announces a dismissal, and no difference counts as a plain update.
void NCNotificationPriorityListViewController::_noteContentChangeFrom(bool hadContent) {
    // Comes before the delegate is looked up, so the cells follow the rows even without one, and a
    // delegate that asks for frames gets the new ones.
    _layoutCells();
    _updateRaiseGestureRequest();
    const auto delegate = _destinationDelegate.lock();
    if (!delegate) return;
    if (hadContent == hasVisibleContent()) {
        delegate->notificationListViewControllerIsUpdatingContent(*this);
        return;
    }
    const auto coordinator = std::make_shared<ContentTransitionCoordinator>();
    if (hasVisibleContent()) {
        delegate->notificationListViewControllerWillPresentInitialContent(*this, coordinator);
    } else {
        delegate->notificationListViewControllerWillDismissRemainingContent(*this, coordinator);
    }
    // Started after the delegate's call, which is its chance to add animations and completions.
    ContentTransitionCoordinator::run(coordinator);
}

void NCNotificationPriorityListViewController::reloadNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) return;
    const auto row = _findRow(request);
    if (row == _rows.end()) return;
    *row = _measuredRow(row->request);
    _rowsDidChange();
    _layoutCells();
}

// Only a listed request can have a long look, and the delegate has the last word through the block
// it is given.
void NCNotificationPriorityListViewController::presentLongLookForNotificationRequest(
    const NCNotificationRequestRef& request) {
    const auto delegate = _destinationDelegate.lock();
    if (!request || !delegate || _find(request) == _requests.end()) return;
    const std::weak_ptr<NCNotificationPriorityListViewController> weakSelf =
        std::static_pointer_cast<NCNotificationPriorityListViewController>(shared_from_this());
    delegate->notificationListViewControllerShouldFinishLongLookTransitionForNotificationRequest(
        *this, request, [weakSelf, request](bool finish) {
            const auto self = weakSelf.lock();
            // The answer may come at a later time, so the list may be gone or the request removed
            // by then; either one drops the long look. The weak reference lets the list go while
            // an answer is pending.
            if (!finish || !self || self->_find(request) == self->_requests.end()) return;
            // This makes the controller that the next call presents, so the two cannot trade
            // places.
            self->_setLongLookRequest(request);
            self->_presentLongLookViewController();
        });
}

// Returns whether there was a long look to close, so a caller can tell if the call had an effect.
bool NCNotificationPriorityListViewController::dismissModalFullScreenAnimated(bool animated) {
    if (!_longLookRequest) return false;
    _setLongLookRequest(nullptr, animated);
    return true;
}

// Centres the long look vertically and caps its height at the window's. Were the full height 400,
// a window 800 high would place it 200 below its top, and one 300 high would cut it to 300 with no
// offset. The width stops at zero if the insets exceed the window.
Rect NCNotificationPriorityListViewController::longLookFrameInWindow(const Rect& windowBounds) const {
    const double inset = kInsetMargin + kCellMargin;
    const double height = std::min(NCNotificationViewController::kLongLookHeight, windowBounds.size.height);
    return Rect::make(windowBounds.origin.x + inset, windowBounds.origin.y + (windowBounds.size.height - height) / 2,
                      std::max(0.0, windowBounds.size.width - 2 * inset), height);
}

// A long look goes off screen as it is replaced; one still coming up goes once it is up.
void NCNotificationPriorityListViewController::_setLongLookRequest(const NCNotificationRequestRef& request,
                                                                   bool animated) {
    // The member is cleared before anything is dismissed. One still being presented is left alone
    // here: the completion in _presentLongLookViewController sees that it is no longer the current
    // one and dismisses it then.
    if (const auto shown = std::exchange(_longLookViewController, nullptr);
        shown && shown->presentingViewController() && !shown->isBeingPresented()) {
        shown->dismissViewControllerAnimatedCompletion(animated, nullptr);
    }
    _longLookRequest = request;
    // Runs before the early return, so that clearing the request shows its cell again.
    _hideLongLookCell();
    if (!request) return;
    _longLookViewController =
        std::make_shared<NCNotificationViewController>(request, NCNotificationViewController::Look::Long);
    // The delegate receives the view controller along with the request, so the controller has to
    // exist before its provider is asked for.
    _longLookViewController->setStaticContentProvider(_staticContentProviderFor(request, _longLookViewController));
    if (const auto delegate = _destinationDelegate.lock()) {
        _longLookViewController->setMaterialSettings(delegate->notificationListViewControllerMaterialSettings(*this));
    }
}

// The cell a long look grew out of stays hidden under it.
void NCNotificationPriorityListViewController::_hideLongLookCell() {
    // Sets the flag both ways on all cells in sight. A reused cell may still be hidden from an
    // earlier long look, and this shows it again.
    for (const auto& cell : _cells) {
        cell->view()->setHidden(_longLookRequest && cell->notificationRequest()->notificationIdentifier() ==
                                                        _longLookRequest->notificationIdentifier());
    }
}

void NCNotificationPriorityListViewController::_presentLongLookViewController() {
    const auto delegate = _destinationDelegate.lock();
    const auto longLook = _longLookViewController;
    // The delegate picks the presenter; the list offers itself as the one to use.
    const auto presenter =
        delegate ? delegate->notificationListViewControllerPreferredViewControllerForPresenting(
                       *this, std::static_pointer_cast<TKViewController>(shared_from_this()))
                 : nullptr;
    // isViewLoaded is asked first because view() would load the view of a presenter that is not on
    // screen.
    const auto window = presenter && presenter->isViewLoaded() ? presenter->view()->window() : nullptr;
    if (!longLook || !window || presenter->presentedViewController()) return;
    Rect target = longLookFrameInWindow(window->bounds());
    // Stays equal to the target if the request has neither a cell nor a row, as in a hidden
    // section. The long look then appears at its full frame and only the dimming fades in.
    Rect source = target;
    std::optional<Rect> cellRect;
    if (const auto cell = cellViewControllerForNotificationRequest(_longLookRequest)) {
        cellRect = delegate->notificationListViewControllerConvertRectToLocalWindowSpace(*this, cell->view()->bounds(),
                                                                                         cell->view());
    } else if (const auto row = _findRow(_longLookRequest); row != _rows.end()) {
        // Out of sight: where its cell would be.
        cellRect = delegate->notificationListViewControllerConvertRectToLocalWindowSpace(
            *this, _frameForRowAtIndex(std::size_t(row - _rows.begin())), _collectionView);
    }
    if (cellRect) {
        source = *cellRect;
        // The long look keeps its cell's sides.
        target.origin.x = source.origin.x;
        // Only the sides come from the cell. With a target at x 10, y 200, 300 by 400, and a cell
        // at x 12, y 560, 296 by 80, the long look ends at x 12, y 200, 296 by 400.
        target.size.width = source.size.width;
    }
    longLook->setViewFrame(target);
    const auto transition = std::make_shared<LongLookTransition>(source, target);
    _longLookTransition = transition;
    longLook->setModalPresentationStyle(TKModalPresentationStyle::Custom);
    longLook->setTransitioningDelegate(transition);
    const std::weak_ptr<NCNotificationPriorityListViewController> weakSelf =
        std::static_pointer_cast<NCNotificationPriorityListViewController>(shared_from_this());
    // Catches a long look that was replaced or closed on its way up, which _setLongLookRequest
    // leaves to this block. It holds the controller strongly, so the dismissal works even if the
    // list is gone.
    presenter->presentViewControllerAnimatedCompletion(longLook, true, [weakSelf, longLook] {
        const auto self = weakSelf.lock();
        if (!self || self->_longLookViewController != longLook) longLook->dismissViewControllerAnimatedCompletion(false, nullptr);
    });
}

void NCNotificationPriorityListViewController::_handleLongPress(TKGestureRecognizer& recognizer) {
    if (recognizer.state() != TKGestureRecognizerState::Began) return;
    // Lifting the finger after a long press must not count as a tap as well. With the touched
    // request forgotten, touchesEndedWithEvent finds nothing to act on.
    _touchedRequest = nullptr;
    const Point location = recognizer.locationInView(_collectionView);
    for (const auto& cell : _cells) {
        if (!cell->view()->frame().containsPoint(location)) continue;
        const auto request = cell->notificationRequest();
        if (_allowsInteractionsFor(request)) {
            noteSignificantUserInteraction();
            presentLongLookForNotificationRequest(request);
        }
        // The first cell under the finger settles the press, allowed or not. Leaving at once also
        // matters because the delegate calls above may change the list, and with it the _cells
        // this loop walks.
        return;
    }
}

// Without a delegate the answer is no, so presses and taps do nothing.
bool NCNotificationPriorityListViewController::_allowsInteractionsFor(const NCNotificationRequestRef& request) {
    const auto delegate = _destinationDelegate.lock();
    return delegate && delegate->notificationListViewControllerShouldAllowInteractionsForNotificationRequest(*this, request);
}

// Empty without a long look or a delegate, or when the delegate does not want the actions shown.
// performLongLookAction relies on this: an offered action implies that there is a long look
// request.
std::vector<NCNotificationActionRef> NCNotificationPriorityListViewController::longLookActions() {
    const auto delegate = _destinationDelegate.lock();
    if (!_longLookRequest || !delegate ||
        !delegate->notificationListViewControllerShowSupplementaryActionsForNotificationRequest(*this, _longLookRequest)) {
        return {};
    }
    return _longLookRequest->supplementaryActionsForEnvironment(NCNotificationActionEnvironmentDefault);
}

// Runs in two steps, first permission and then execution, both through the delegate. A refusal at
// any check here calls the completion with false; once permitted, the completion is handed on and
// the delegate has to call it.
void NCNotificationPriorityListViewController::performLongLookAction(const NCNotificationActionRef& action,
                                                                     const Value& parameters,
                                                                     const std::function<void(bool)>& completion) {
    const auto offered = longLookActions();
    const auto delegate = _destinationDelegate.lock();
    // Compared by identifier, so an equal action held in another object is accepted. A null action
    // matches nothing and is refused.
    const bool isOffered = std::ranges::any_of(
        offered, [&action](const NCNotificationActionRef& each) { return action && each->identifier() == action->identifier(); });
    if (!delegate || !isOffered || !_allowsInteractionsFor(_longLookRequest)) {
        if (completion) completion(false);
        return;
    }
    // Kept by value because the long look may change or close before permission arrives; the
    // action still goes to the request it was chosen for.
    const auto request = _longLookRequest;
    const std::weak_ptr<NCNotificationPriorityListViewController> weakSelf =
        std::static_pointer_cast<NCNotificationPriorityListViewController>(shared_from_this());
    delegate->notificationListViewControllerRequestPermissionToExecuteAction(
        *this, action, request, parameters, [weakSelf, action, request, parameters, completion](bool permitted) {
            const auto self = weakSelf.lock();
            // The delegate is looked up afresh, for it may have been replaced or have gone since
            // the question was put.
            const auto delegate = self ? self->_destinationDelegate.lock() : nullptr;
            if (!permitted || !delegate) {
                if (completion) completion(false);
                return;
            }
            delegate->notificationListViewControllerRequestsExecuteAction(*self, action, request, parameters,
                                                                          completion);
        });
}

// Only asks the delegate to clear. The request stays listed until one of the removing methods is
// called for it.
void NCNotificationPriorityListViewController::clearNotificationRequest(const NCNotificationRequestRef& request) {
    const auto delegate = _destinationDelegate.lock();
    if (!request || !delegate || _find(request) == _requests.end()) return;
    delegate->notificationListViewControllerRequestsClearingNotificationRequests(*this, {request});
}

// Goes by the long look request alone, which is set shortly before the long look is presented.
bool NCNotificationPriorityListViewController::isContentExtensionVisible(const NCNotificationRequestRef& request) const {
    return request && _longLookRequest && _longLookRequest->notificationIdentifier() == request->notificationIdentifier();
}

void NCNotificationPriorityListViewController::fadeIn() {
    const auto listView = view();
    listView->setAlpha(0);
    // The block holds the view and not the list, so the fade does not keep the list alive.
    TKView::animateWithDurationAnimations(kContentTransitionDuration, [listView] { listView->setAlpha(1); });
}

// Reports the cells of the last layout from top to bottom, in the scroll view's content space. A
// cell hidden under its long look is included.
std::vector<Rect> NCNotificationPriorityListViewController::visibleCellFrames() const {
    std::vector<Rect> frames;
    for (const auto& cell : _cells) frames.push_back(cell->view()->frame());
    return frames;
}

void NCNotificationPriorityListViewController::noteSignificantUserInteraction() {
    if (const auto delegate = _userInteractionDelegate.lock()) {
        delegate->notificationListViewControllerDidSignificantUserInteraction(*this);
    }
}

// Looks at the first touch only. The result is null in the gaps between cells and before the view
// is loaded.
NCNotificationRequestRef NCNotificationPriorityListViewController::_requestAtTouch(const TKTouchSet& touches) const {
    if (touches.empty() || !_collectionView) {
        return nullptr;
    }
    const Point location = touches.front()->locationInView(_collectionView);
    for (const auto& cell : _cells) {
        if (cell->view()->frame().containsPoint(location)) {
            return cell->notificationRequest();
        }
    }
    return nullptr;
}

void NCNotificationPriorityListViewController::touchesBeganWithEvent(const TKTouchSet& touches,
                                                                    const std::shared_ptr<TKEvent>&) {
    _touchedRequest = _requestAtTouch(touches);
}

void NCNotificationPriorityListViewController::touchesEndedWithEvent(const TKTouchSet& touches,
                                                                    const std::shared_ptr<TKEvent>&) {
    // The touched request is cleared whatever follows, so no later touch is compared with an old
    // one.
    const auto touched = std::exchange(_touchedRequest, nullptr);
    const auto tapped = _requestAtTouch(touches);
    // A tap has to begin and end on the same notification. Identifiers are compared, so a request
    // modified under the finger still counts, and the action run is the default one of its newer
    // version.
    if (!touched || !tapped || touched->notificationIdentifier() != tapped->notificationIdentifier() ||
        !tapped->defaultAction() || !_allowsInteractionsFor(tapped)) {
        return;
    }
    if (const auto delegate = _destinationDelegate.lock()) {
        delegate->notificationListViewControllerRequestsExecuteAction(*this, tapped->defaultAction(), tapped, Value(),
                                                                      nullptr);
    }
}

void NCNotificationPriorityListViewController::touchesCancelledWithEvent(const TKTouchSet&,
                                                                        const std::shared_ptr<TKEvent>&) {
    _touchedRequest = nullptr;
}

// A scroll lays the list out too: cells come and go with the rows in sight.
void NCNotificationPriorityListViewController::viewDidLayoutSubviews() {
    TKViewController::viewDidLayoutSubviews();
    _layoutCells();
}

// Finds cells in sight only and gives null for the rest, or for a null request. A later layout may
// hand the returned controller to another request, so it should not be kept.
std::shared_ptr<NCNotificationViewController>
NCNotificationPriorityListViewController::cellViewControllerForNotificationRequest(
    const NCNotificationRequestRef& request) const {
    const auto cell = std::find_if(_cells.begin(), _cells.end(), [&request](const auto& shown) {
        return request && shown->notificationRequest()->notificationIdentifier() == request->notificationIdentifier();
    });
    return cell == _cells.end() ? nullptr : *cell;
}

std::shared_ptr<NCNotificationStaticContentProvider> NCNotificationPriorityListViewController::_staticContentProviderFor(
    const NCNotificationRequestRef& request, const std::shared_ptr<NCNotificationViewController>& viewController) {
    const auto delegate = _destinationDelegate.lock();
    return delegate ? delegate->notificationListViewControllerStaticContentProviderForNotificationRequestViewController(
                          *this, request, viewController)
                    : nullptr;
}

// Request and provider are both in place before the height is read, so the measure covers the
// content a real cell would show.
double NCNotificationPriorityListViewController::_cellHeightForNotificationRequest(const NCNotificationRequestRef& request) {
    _sizingViewController->setNotificationRequest(request);
    _sizingViewController->setStaticContentProvider(_staticContentProviderFor(request, _sizingViewController));
    const double height = _sizingViewController->preferredContentHeight();
    // Lets the provider go as soon as the measuring is done. The request stays until the next one
    // takes its place.
    _sizingViewController->setStaticContentProvider(nullptr);
    return height;
}

// Fills in one entry more than there are rows, the last marking the end. Heights of 80 and 60 with
// a spacing of 8 give 0, 88 and 156. Even an empty list gets a single 0, so an empty _rowTops can
// only mean that the offsets are out of date; a change to _rows must empty it.
void NCNotificationPriorityListViewController::_updateRowTops() {
    if (!_rowTops.empty()) return;
    _rowTops.reserve(_rows.size() + 1);
    double y = 0;
    for (const Row& row : _rows) {
        _rowTops.push_back(y);
        y += row.height + kCellSpacing;
    }
    _rowTops.push_back(y);
}

// The index must be below the number of rows, although _rowTops has an entry beyond that. The
// width comes from the bounds at the time of the call, so a resized list gets new frames at its
// next layout.
Rect NCNotificationPriorityListViewController::_frameForRowAtIndex(std::size_t index) {
    _updateRowTops();
    const double inset = kInsetMargin + kCellMargin;
    return Rect::make(inset, _rowTops[index], std::max(0.0, _collectionView->bounds().size.width - 2 * inset),
                      _rows[index].height);
}

void NCNotificationPriorityListViewController::_layoutCells() {
    // Changes made before the view is loaded wait in _rows, and the first layout after loading
    // picks them up.
    if (!isViewLoaded()) return;
    _updateRowTops();
    const Rect sight = NCNotificationListSightOfScrollView(*_collectionView);
    // The first row that ends below the top of the view; rows from there on
    // are in sight until one starts below its bottom.
    const std::size_t first = *std::ranges::partition_point(
        std::views::iota(std::size_t{0}, _rows.size()),
        [this, &sight](std::size_t index) { return _rowTops[index] + _rows[index].height <= sight.minY(); });
    std::size_t last = first;
    while (last < _rows.size() && _rowTops[last] < sight.maxY()) ++last;
    const auto isOfRow = [](const std::shared_ptr<NCNotificationViewController>& cell, const Row& row) {
        return cell->notificationRequest()->notificationIdentifier() == row.request->notificationIdentifier();
    };
    // The cells of rows gone out of sight wait first, for the rows come into it.
    std::vector<std::shared_ptr<NCNotificationViewController>> previous;
    // _cells is emptied up front and filled again below in row order.
    for (auto& cell : std::exchange(_cells, {})) {
        if (std::any_of(_rows.begin() + long(first), _rows.begin() + long(last),
                        [&](const Row& row) { return isOfRow(cell, row); })) {
            previous.push_back(std::move(cell));
        } else {
            _enqueueReusableCell(cell);
        }
    }
    for (std::size_t index = first; index < last; ++index) {
        const Row& row = _rows[index];
        // A notification keeps its cell across layouts, even when its request object was replaced,
        // so its view does not jump to another one.
        const auto kept = std::find_if(previous.begin(), previous.end(), [&](const auto& cell) { return isOfRow(cell, row); });
        const auto cell = kept != previous.end() ? *kept : _dequeueReusableCell();
        // Done for kept cells as well, which is how a modified request reaches a cell that is
        // already on screen.
        cell->setNotificationRequestStaticContentProvider(row.request, _staticContentProviderFor(row.request, cell));
        cell->setViewFrame(_frameForRowAtIndex(index));
        if (cell->view()->superview() != _collectionView) _collectionView->addSubview(cell->view());
        _cells.push_back(cell);
    }
    // Needed after the cells are dealt out again, since a reused one brings its old hidden flag
    // along.
    _hideLongLookCell();
    // The last offset includes the spacing after the final row, which is taken off: 156 less 8
    // gives 148. For an empty list that would be negative, hence the floor of zero.
    _collectionView->setContentSize(
        Size{_collectionView->bounds().size.width, std::max(0.0, _rowTops.back() - kCellSpacing)});
}

// Takes the cell that was put away last and makes a new one only when none is waiting.
std::shared_ptr<NCNotificationViewController> NCNotificationPriorityListViewController::_dequeueReusableCell() {
    if (_reusableCells.empty()) {
        return std::make_shared<NCNotificationViewController>(nullptr, NCNotificationViewController::Look::Short);
    }
    auto cell = std::move(_reusableCells.back());
    _reusableCells.pop_back();
    return cell;
}

// A waiting cell holds on to no request, and shows none.
void NCNotificationPriorityListViewController::_enqueueReusableCell(
    const std::shared_ptr<NCNotificationViewController>& cell) {
    cell->view()->removeFromSuperview();
    cell->setNotificationRequestStaticContentProvider(nullptr, nullptr);
    _reusableCells.push_back(cell);
}

// Only the top row can have the raise gesture, and only if it is an audio message. If a text
// message lands above an audio one, the audio request is switched off and nothing is switched on.
void NCNotificationPriorityListViewController::_updateRaiseGestureRequest() {
    auto first = _firstShownRequest();
    if (first && !first->isAudioMessageNotificationRequest()) first = nullptr;
    const bool same = first == _raiseGestureRequest ||
                      (first && _raiseGestureRequest &&
                       first->notificationIdentifier() == _raiseGestureRequest->notificationIdentifier());
    if (same) {
        // The same notification may come as a newer object; that is stored without telling the
        // delegate.
        _raiseGestureRequest = first;
        return;
    }
    const auto delegate = _destinationDelegate.lock();
    // The previous request is switched off before the next is switched on, so the delegate does
    // not have two enabled at once. The stored request moves on even when there is no delegate to
    // tell.
    if (const auto previous = std::exchange(_raiseGestureRequest, first); previous && delegate) {
        delegate->notificationListViewControllerRaiseGestureDetectionEnabledForNotificationRequest(*this, false, previous);
    }
    if (first && delegate) {
        delegate->notificationListViewControllerRaiseGestureDetectionEnabledForNotificationRequest(*this, true, first);
    }
}

// Only passes the scroll on to the interaction delegate; the cells themselves are brought up to
// date in viewDidLayoutSubviews.
void NCNotificationPriorityListViewController::scrollViewDidScroll(const std::shared_ptr<TKScrollView>&) {
    if (const auto delegate = _userInteractionDelegate.lock()) delegate->notificationListViewControllerDidScroll(*this);
}

void NCNotificationPriorityListViewController::scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>&) {
    if (const auto delegate = _userInteractionDelegate.lock()) {
        delegate->notificationListViewControllerDidEndScrolling(*this);
    }
}
