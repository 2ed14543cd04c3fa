#pragma once

#include "alerts/KSAlertItemDeactivateReason.h"
#include "alerts/KSAlertItemsObjectQueue.h"
#include "alerts/KSAssertion.h"
#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "sillwork/SWDescriptionProviding.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class KSAlertItem;
class KSAlertItemPresentation;
class KSAlertItemPresenter;
class KSAlertItemsControllerObserver;
class SWStateCaptureHandle;

// Reasons for which alert items are held back during start-up.
inline constexpr std::string_view KSForceAlertItemsToPendForBootReason = "KSForceAlertItemsToPendForBoot";
inline constexpr std::string_view KSStartupTransitionPendReason = "StartupTransition";
// Held while another process holds an alert-items suppression assertion.
inline constexpr std::string_view KSSuppressionAssertionsPendReason = "suppressionAssertions";

// The one owner of the shell's modal alert items. Items wait in two tiers
// (super-modal, then normal); each queue pass presents, pends or refuses every
// item of one tier and hands the presentable ones to the presenter that fits
// the lock state and session. Items pend while any forced-pend reason is held;
// the controller is made holding the boot reason, which the start-up sequence
// lifts once boot is complete. Main thread only.
class KSAlertItemsController final : public Object,
                                     public KSAssertionDelegate,
                                     public SWDescriptionProviding {
public:
    static std::shared_ptr<KSAlertItemsController> create();

    // Use sharedInstance; `isLoginSession` answers whether the current user
    // session is the login window's (none: never).
    explicit KSAlertItemsController(std::function<bool()> isLoginSession);
    ~KSAlertItemsController() override;

    // --- Presenters and lock state
    const std::shared_ptr<KSAlertItemPresenter>& unlockedAlertItemPresenter() const { return _unlockedAlertItemPresenter; }
    void setUnlockedAlertItemPresenter(std::shared_ptr<KSAlertItemPresenter> presenter);
    const std::shared_ptr<KSAlertItemPresenter>& lockScreenModalAlertItemPresenter() const {
        return _lockScreenModalAlertItemPresenter;
    }
    void setLockScreenModalAlertItemPresenter(std::shared_ptr<KSAlertItemPresenter> presenter);
    const std::shared_ptr<KSAlertItemPresenter>& lockScreenNotificationsAlertItemPresenter() const {
        return _lockScreenNotificationsAlertItemPresenter;
    }
    void setLockScreenNotificationsAlertItemPresenter(std::shared_ptr<KSAlertItemPresenter> presenter);
    bool inUILockedMode() const { return _inUILockedMode; }
    // Recomputes the active presenters; nothing shown is moved.
    void setInUILockedMode(bool locked);
    // When the lock screen activates: unlocked presentations go, those that
    // reappear after lock wait again.
    void convertUnlockedAlertsToLockedAlerts();
    // While the UI unlock finishes: every presentation goes, those that
    // reappear after unlock wait for the next pass.
    void convertLockedAlertsToUnlockedAlerts();

    // --- Activation and deactivation
    void activateAlertItem(const std::shared_ptr<KSAlertItem>& alertItem) { activateAlertItemAnimated(alertItem, true); }
    void activateAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool animated);
    void deactivateAlertItem(const std::shared_ptr<KSAlertItem>& alertItem) {
        deactivateAlertItemReason(alertItem, KSAlertItemDeactivateReason::Normal);
    }
    void deactivateAlertItemReason(const std::shared_ptr<KSAlertItem>& alertItem, KSAlertItemDeactivateReason reason) {
        deactivateAlertItemReasonAnimated(alertItem, reason, true);
    }
    // Pended is the controller's own reason: a programming error here.
    void deactivateAlertItemReasonAnimated(const std::shared_ptr<KSAlertItem>& alertItem,
                                           KSAlertItemDeactivateReason reason, bool animated);
    // Deactivates every item of class T (queued or shown); whether there was any.
    template <class T>
    bool deactivateAlertItemsOfClass(KSAlertItemDeactivateReason reason = KSAlertItemDeactivateReason::Normal,
                                     bool animated = true) {
        return _deactivateAlertItems(alertItemsOfClass<T>(), reason, animated);
    }
    bool canDeactivateAlertForMenuClickOrSystemGesture() const;
    bool deactivateAlertForMenuClickOrSystemGestureWithAnimation(bool animated);
    // While a forced-pend reason is held, takes every unlocked presentation
    // down so that it waits again.
    void moveActiveUnlockedAlertsToPendingWithAnimation(bool animated);
    void activatePendedAlertsIfNecessary();
    // Adds or removes `reason`; an empty reason is a programming error.
    void setForceAlertsToPendForReason(bool forcePending, const std::string& reason);
    bool forceAlertsToPend() const { return !_forceAlertsToPendReasons.empty(); }
    const std::set<std::string>& forceAlertsToPendReasons() const { return _forceAlertsToPendReasons; }
    // Holds alert items pending until the client's `port` dies; false when no
    // assertion can be made on it.
    bool captureSuppressionAssertionWithPortReason(std::uint32_t port, const std::string& reason);
    void assertionExpired(const std::shared_ptr<KSAssertion>& assertion) override;

    // --- Queries
    template <class T> KSAlertItemsObjectQueue::Objects alertItemsOfClass() const {
        return _alertItemsPassingTest([](const KSAlertItem& item) { return item.isKindOf<T>(); });
    }
    template <class T> bool hasAlertOfClass() const { return !alertItemsOfClass<T>().empty(); }
    bool hasAlerts() const;
    bool hasLockScreenModalAlert() const;
    bool hasVisibleAlert() const { return !_alertItemPresentations.empty() || hasVisibleSuperModalAlert(); }
    bool hasVisibleSuperModalAlert() const { return !_superModalAlertItemPresentations.empty(); }
    std::shared_ptr<KSAlertItem> visibleAlertItem() const;
    bool dontLockOverAlertItems() const;
    void noteVolumeOrLockPressedOverLockedAlerts();

    void addObserver(const std::shared_ptr<KSAlertItemsControllerObserver>& observer);
    void removeObserver(const std::shared_ptr<KSAlertItemsControllerObserver>& observer);

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    using Presentations = std::vector<std::shared_ptr<KSAlertItemPresentation>>;
    using PresentationBlock = std::function<void(const std::shared_ptr<KSAlertItem>& item,
                                                 const std::shared_ptr<KSAlertItemPresenter>& presenter, bool& stop)>;
    // Bits of the presentation types walked.
    static constexpr int kPresentationTypeNormal = 1;
    static constexpr int kPresentationTypeSuperModal = 2;
    static constexpr int kPresentationTypeAll = 3;
    enum class Direction { OldestFirst = 0, NewestFirst = 1 };

    void _startObserving();
    void _updateActiveDestinations();
    bool _isActive(const std::shared_ptr<KSAlertItemPresenter>& presenter) const;
    void _performBatchActionsAnimatedProcessQueue(const std::function<void()>& actions, bool animated,
                                                  bool processQueue);
    void _processAlertItemQueuesAnimated(bool animated);
    void _processAlertItemsFromQueueAnimated(KSAlertItemsObjectQueue& queue, bool animated);
    bool _isAlertItemPresentable(const std::shared_ptr<KSAlertItem>& item, std::vector<std::string>& reasons) const;
    bool _shouldPendAlertItem(const std::shared_ptr<KSAlertItem>& item, std::vector<std::string>& reasons) const;
    std::shared_ptr<KSAlertItemPresenter> _presenterForAlertItem(const KSAlertItem& item) const;
    bool _hasPresentationForPresenter(const std::shared_ptr<KSAlertItemPresenter>& presenter) const;
    std::shared_ptr<KSAlertItem> _presentedAlertItemForPresenter(const std::shared_ptr<KSAlertItemPresenter>& presenter) const;
    void _presentAlertItemWithPresenterAnimated(const std::shared_ptr<KSAlertItem>& item,
                                                const std::shared_ptr<KSAlertItemPresenter>& presenter, bool animated);
    void _deactivateAlertItemReasonAnimated(const std::shared_ptr<KSAlertItem>& item, KSAlertItemDeactivateReason reason,
                                            bool animated);
    void _dismissAlertItemFromPresenterForReasonAnimated(const std::shared_ptr<KSAlertItem>& item,
                                                         const std::shared_ptr<KSAlertItemPresenter>& presenter,
                                                         KSAlertItemDeactivateReason reason, bool animated);
    void _reallyDeactivateAlertItemForReasonDeactivateBlock(const std::shared_ptr<KSAlertItem>& item,
                                                            KSAlertItemDeactivateReason reason,
                                                            const std::function<void()>& deactivateBlock);
    std::shared_ptr<KSAlertItemPresentation> _presentationForAlertItem(const std::shared_ptr<KSAlertItem>& item) const;
    void _enumerateWithDirectionPresentationsWithType(Direction direction, int type, const PresentationBlock& block) const;
    // Takes down, with `reason` and not animated, every item of `type` shown by
    // `presenter` (any presenter when nullptr), walking in `direction`; those
    // that `reappear` wait again at the front (normal) or back (super-modal) of their queue.
    void _takeDownPresentations(Direction direction, int type, const std::shared_ptr<KSAlertItemPresenter>& presenter,
                                KSAlertItemDeactivateReason reason, bool (KSAlertItem::*reappears)() const);
    bool _deactivateAlertItems(const KSAlertItemsObjectQueue::Objects& items, KSAlertItemDeactivateReason reason,
                               bool animated);
    KSAlertItemsObjectQueue::Objects _alertItemsPassingTest(const std::function<bool(const KSAlertItem&)>& test) const;
    KSAlertItemsObjectQueue& _queueForAlertItem(const KSAlertItem& item);
    bool _isLoginUser() const;
    void _greetelDidExit();
    void _activeCallStateDidChange();

    std::function<bool()> _isLoginSession;
    KSAlertItemsObjectQueue _alertItemsQueue;
    KSAlertItemsObjectQueue _superModalItemsQueue;
    Presentations _alertItemPresentations;
    Presentations _superModalAlertItemPresentations;
    std::vector<std::shared_ptr<KSAlertItemPresenter>> _activePresenters;
    std::set<std::string> _forceAlertsToPendReasons;
    std::vector<std::shared_ptr<KSAssertion>> _suppressionAssertions;
    ObserverList<KSAlertItemsControllerObserver> _observers;
    bool _inUILockedMode = false;
    bool _isProcessingQueue = false;
    bool _delayProcessingQueue = false;
    std::shared_ptr<KSAlertItemPresenter> _lockScreenModalAlertItemPresenter;
    std::shared_ptr<KSAlertItemPresenter> _lockScreenNotificationsAlertItemPresenter;
    std::shared_ptr<KSAlertItemPresenter> _unlockedAlertItemPresenter;
    std::shared_ptr<SWStateCaptureHandle> _stateCaptureHandle;
};
