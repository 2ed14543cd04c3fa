/*
 * Keeps a remote now-playing screen embedded as a child controller and replaces it when its
 * connection fails. _reconnect() sends a numbered request; its answer either goes through
 * _switchToService(), which swaps the child and hands it the kept context, or to
 * _noteServiceFailure(), which decides between asking at once, asking later and giving up. A
 * termination reported by the embedded service takes the same failure path. Waiters stay queued
 * across failures until a service is embedded, their own timeout fires or the controller is
 * destroyed.
 */
#include "car/KSCorvidNowPlayingController.h"

#include "base/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Date.h"
#include "graphics/TKColor.h"
#include "toolkit/TKView.h"
#include "viewservices/TKViewServiceError.h"

#include <algorithm>

namespace {

double now() {
    return Date::now().timeIntervalSinceReferenceDate();
}

// The device has no such service, or the service serves no such screen:
// asking again brings nothing.
bool isMissingService(const std::shared_ptr<const TKViewServiceError>& error) {
    // A null error or an interface error does not count as missing, so such failures keep being
    // retried.
    return error && !error->isInterfaceError() &&
           (error->code() == TKViewServiceError::ServiceNotFound ||
            error->code() == TKViewServiceError::ViewControllerClassNotFound);
}

} // namespace

std::shared_ptr<KSCorvidNowPlayingController> KSCorvidNowPlayingController::make() {
    // Connecting needs sharedFromThis(), which works only once a shared_ptr owns the object; the
    // constructor could not do it.
    auto controller = std::make_shared<KSCorvidNowPlayingController>();
    controller->_reconnect();
    return controller;
}

KSCorvidNowPlayingController::~KSCorvidNowPlayingController() {
    _notifyActive(false);
    ++_request;
    if (_service) {
        _service->setDelegate({});
        _service->disconnect();
    }
}

void KSCorvidNowPlayingController::loadView() {
    auto view = std::make_shared<TKView>(Rect{});
    view->setClipsToBounds(true);
    setView(view);
}

bool KSCorvidNowPlayingController::isActive() const {
    const auto serviceView = _service ? _service->viewIfLoaded() : nullptr;
    // Both views must be loaded: without that check, a service view with no superview would match
    // this controller's missing view, null against null, and pass for active.
    return serviceView && isViewLoaded() && serviceView->superview() == viewIfLoaded();
}

void KSCorvidNowPlayingController::notifyWhenActiveWithTimeout(std::function<void(bool)> block,
                                                               double timeout) {
    if (!block) {
        return;
    }
    if (isActive()) {
        block(true);
        return;
    }
    // The number lets the timer find its own block later, whatever has been added or removed
    // meanwhile. Whichever comes first, _notifyActive() or the timer, takes the block out of the
    // list, so it is called once.
    const std::uint64_t waiter = ++_nextWaiter;
    _notifyBlocks.emplace_back(waiter, std::move(block));
    const std::weak_ptr<KSCorvidNowPlayingController> weakSelf =
        sharedFromThis<KSCorvidNowPlayingController>();
    DispatchQueue::main()->after(std::max(timeout, 0.0), [weakSelf, waiter] {
        if (const auto self = weakSelf.lock()) {
            self->_notifyTimedOut(waiter);
        }
    });
}

void KSCorvidNowPlayingController::switchToState(
    const std::shared_ptr<const KSSUICarNowPlayingStateContext>& context) {
    // Contexts are compared by pointer, so an equal but separate object is sent again. A null or
    // nameless one is kept but not sent to the connected service, which is left in its last state.
    if (context == _context) {
        return;
    }
    _context = context;
    if (_context && _context->stateName() && _service) {
        _service->switchToState(_context);
    }
}

void KSCorvidNowPlayingController::nowPlayingServiceDidTerminateWithError(
    KSCorvidNowPlayingService& service, const std::shared_ptr<const TKViewServiceError>& error) {
    // A report from a service that has already been replaced must not tear down the present one.
    if (&service != _service.get()) {
        return;
    }
    KSLogCommon().error("%s - vc didTerminateWithError: %{public}@", "nowPlayingServiceDidTerminateWithError",
                        error ? error->description() : std::string("(null)"));
    // This service did exist, so its end is never treated as a missing service and reconnection
    // goes on.
    _noteServiceFailure(false);
}

// --- Connecting

void KSCorvidNowPlayingController::_reconnect() {
    // An answer to the request before this one is dropped, and the delay
    // begun for it gives way to this request's.
    const std::uint64_t request = ++_request;
    // The timeout just logs and leaves the request number alone, so an answer that comes after 10
    // s is still accepted.
    _presentationDelay.begin(kPresentationDelayTimeout, [] {
        KSLogCommon().log("Delayed presentation timed out [%{public}@ -> %{public}@].", kServiceBundleIdentifier,
                          kServiceViewControllerClassName);
    });
    const std::weak_ptr<KSCorvidNowPlayingController> weakSelf =
        sharedFromThis<KSCorvidNowPlayingController>();
    TKRemoteViewController::requestViewControllerFromServiceWithBundleIdentifierConnectionHandler<
        KSCorvidNowPlayingService>(
        kServiceViewControllerClassName, kServiceBundleIdentifier,
        [weakSelf, request](const std::shared_ptr<KSCorvidNowPlayingService>& service,
                            const std::shared_ptr<const TKViewServiceError>& error) {
            const auto self = weakSelf.lock();
            if (!self || request != self->_request) {
                // An unwanted service is disconnected here because nobody else will take charge of
                // it.
                if (service) {
                    service->disconnect();
                }
                return;
            }
            if (service) {
                // Embedding comes before the waiters are told, so a block that asks isActive()
                // already gets true.
                self->_switchToService(service);
                self->_presentationDelay.end();
                self->_notifyActive(true);
                return;
            }
            KSLogCommon().error("%s - vc request failed [%{public}@ -> %{public}@]: %{public}@", "_reconnect",
                                kServiceBundleIdentifier, kServiceViewControllerClassName,
                                error ? error->description() : std::string("(null)"));
            // The delay must end before the failure is noted: that step may reconnect at once and
            // begin a new delay, which ending it afterwards would cut short.
            self->_presentationDelay.end();
            self->_noteServiceFailure(isMissingService(error));
        });
}

void KSCorvidNowPlayingController::_switchToService(
    const std::shared_ptr<KSCorvidNowPlayingService>& service) {
    // The local reference keeps the outgoing service alive until its teardown below is done, after
    // the member has moved on.
    const auto old = _service;
    _service = service;
    if (_service) {
        _service->setDelegate(std::static_pointer_cast<KSCorvidNowPlayingServiceDelegate>(
            sharedFromThis<KSCorvidNowPlayingController>()));
    }
    if (old) {
        old->beginAppearanceTransitionAnimated(false, false);
        old->willMoveToParentViewController(nullptr);
        old->setDelegate({});
        if (old->isViewLoaded()) {
            old->view()->removeFromSuperview();
        }
        old->removeFromParentViewController();
        old->endAppearanceTransition();
        old->disconnect();
    }
    if (!_service) {
        return;
    }
    // The kept context goes over before the view is added, so a state chosen while no service was
    // connected is not lost.
    _service->switchToState(_context);
    _service->beginAppearanceTransitionAnimated(true, false);
    addChildViewController(_service);
    const auto serviceView = _service->view();
    serviceView->setBackgroundColor(TKColor::blackColor());
    serviceView->setFrame(view()->bounds());
    serviceView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    view()->addSubview(serviceView);
    _service->didMoveToParentViewController(sharedFromThis<KSCorvidNowPlayingController>());
    _service->endAppearanceTransition();
}

void KSCorvidNowPlayingController::_noteServiceFailure(bool serviceMissing) {
    // The service is cleared first because _reconnectAfterFailure() does nothing while one is set.
    _switchToService(nullptr);
    const double time = now();
    ++_reactivateAttempt;
    if (serviceMissing && _reactivateAttempt > kImmediateReconnections) {
        KSLogCommon().error("car now playing service %{public}@ is missing; not reconnecting (%lu).",
                            kServiceBundleIdentifier, static_cast<unsigned long>(_reactivateAttempt));
        return;
    }
    // The count is not reset by a successful connection, only here. Failures 1 to 4 reconnect at
    // once. At the fifth, if the last attempt began 90 s ago, the count returns to 1 and this
    // failure and the next three are again immediate; if it began 20 s ago, the request waits 5 s
    // and the count stays at 5.
    bool immediately = _reactivateAttempt <= kImmediateReconnections;
    if (!immediately && time - _lastReactivationAttempt > kThrottleWindow) {
        _reactivateAttempt = 1;
        immediately = true;
    }
    if (immediately) {
        KSLogCommon().info(
            "car now playing service terminated unexpectedly; attempting to reconnect immediately (%lu).",
            static_cast<unsigned long>(_reactivateAttempt));
        _reconnectAfterFailure();
        return;
    }
    KSLogCommon().info("car now playing service terminated unexpectedly; throttling reconnection (%lu).",
                       static_cast<unsigned long>(_reactivateAttempt));
    const std::weak_ptr<KSCorvidNowPlayingController> weakSelf =
        sharedFromThis<KSCorvidNowPlayingController>();
    DispatchQueue::main()->after(kThrottledReconnectionDelay, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_reconnectAfterFailure();
        }
    });
}

void KSCorvidNowPlayingController::_reconnectAfterFailure() {
    if (_service) {
        return;
    }
    _lastReactivationAttempt = now();
    _reconnect();
}

// --- Waiters

void KSCorvidNowPlayingController::_notifyActive(bool active) {
    // The list is emptied before any block runs, so a block may register a new waiter without
    // disturbing this loop; the new one waits for the next notice.
    auto waiting = std::move(_notifyBlocks);
    _notifyBlocks.clear();
    for (const auto& [waiter, block] : waiting) {
        block(active);
    }
}

void KSCorvidNowPlayingController::_notifyTimedOut(std::uint64_t waiter) {
    const auto found = std::find_if(_notifyBlocks.begin(), _notifyBlocks.end(),
                                    [waiter](const auto& entry) { return entry.first == waiter; });
    // Not found means that _notifyActive() has already answered this waiter.
    if (found == _notifyBlocks.end()) {
        return;
    }
    const auto block = std::move(found->second);
    _notifyBlocks.erase(found);
    block(false);
}
