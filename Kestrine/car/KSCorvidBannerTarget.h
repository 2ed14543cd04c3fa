#pragma once

#include "kestrineui/KSUIBannerTarget.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KSCorvidBannerTarget;
class KSUIBannerTargetManager;
class KSUISound;

// Told each time the car screen's current banner changes; the new one is the
// target's currentContext().
class KSCorvidBannerTargetObserver {
public:
    virtual ~KSCorvidBannerTargetObserver() = default;
    virtual void corvidBannerTargetDidChangeContextWithDismissReason(KSCorvidBannerTarget& target,
                                                                     std::int32_t dismissReason) = 0;
};

// Why the banner on a car screen went: 0 nothing was up, 1 the user acted,
// 2 a timeout or the system, 3 its source withdrew it.
inline constexpr std::int32_t KSCorvidBannerDismissReasonNone = 0;
inline constexpr std::int32_t KSCorvidBannerDismissReasonUser = 1;
inline constexpr std::int32_t KSCorvidBannerDismissReasonSystem = 2;
inline constexpr std::int32_t KSCorvidBannerDismissReasonSource = 3;

// The voice assistant's reason to suspend car banners.
inline constexpr const char* KSCorvidNotificationSuspensionReasonAssistant =
    "KSCorvidNotificationSuspensionReasonAssistant";

// The one banner of a car screen: it picks the next banner from its sources,
// keeps it up by display assertions (sticky; the 4 s replace and the 10 s
// dismiss intervals; its sound; a pause for the user's interaction), takes it
// down at the latest after 900 s, sets banners aside while suspended and
// shows them again first when the last reason goes. A waiting banner
// replaces the current one once nothing but the dismiss interval holds it.
// It registers with the banner target manager one main-queue turn after it
// is made. Make it with make(); main thread only.
class KSCorvidBannerTarget final : public Object, public KSUIBannerTargetImplementation {
public:
    // Display assertions: what keeps the current banner up.
    static constexpr std::int64_t kAssertionSticky = 1;
    static constexpr std::int64_t kAssertionReplaceInterval = 2;
    static constexpr std::int64_t kAssertionDismissInterval = 4;
    static constexpr std::int64_t kAssertionSound = 8;
    static constexpr std::int64_t kAssertionPausedForUserInteraction = 16;
    // Dismiss options.
    static constexpr std::int64_t kOptionReplacement = 1;
    static constexpr std::int64_t kOptionForce = 2;
    static constexpr std::int64_t kOptionForceAndPend = 4;

    static constexpr double kReplaceInterval = 4;
    static constexpr double kDismissInterval = 10;
    static constexpr double kKillInterval = 900;

    // Registers with `manager` (the process's banner targets) one turn later.
    static std::shared_ptr<KSCorvidBannerTarget> make(std::weak_ptr<KSUIBannerTargetManager> manager);
    explicit KSCorvidBannerTarget(std::weak_ptr<KSUIBannerTargetManager> manager)
        : _manager(std::move(manager)) {}
    ~KSCorvidBannerTarget() override;

    std::shared_ptr<KSCorvidBannerTargetObserver> observer() const { return _observer.lock(); }
    void setObserver(std::weak_ptr<KSCorvidBannerTargetObserver> observer) {
        _observer = std::move(observer);
    }
    const std::shared_ptr<KSUIBannerContext>& currentContext() const { return _currentContext; }
    std::int64_t _displayAssertions() const { return _assertions; }
    const std::vector<std::shared_ptr<KSUIBannerContext>>& _pendedContexts() const { return _pended; }

    // Once: leaves the banner target manager, drops the sources and the set
    // aside banners, and takes the current banner down (reason 2).
    void invalidate();

    void registerSource(const std::shared_ptr<KSUIBannerSource>& source) override;
    void unregisterSource(const std::shared_ptr<KSUIBannerSource>& source) override;
    void modallyPresentBannerWithContext(const std::shared_ptr<KSUIBannerContext>&) override {}
    bool isShowingModalBanner() const override { return false; }
    void signalSource(const std::shared_ptr<KSUIBannerSource>& source) override;
    std::shared_ptr<KSUIBannerContext>
    currentBannerContextForSource(const KSUIBannerSource& source) const override;
    void dismissCurrentBannerContextForSource(const KSUIBannerSource& source) override;
    void cacheBannerForContextWithCompletion(const std::shared_ptr<KSUIBannerContext>&,
                                             std::function<void()>) override {}
    void removeCachedBannerForContext(const std::shared_ptr<KSUIBannerContext>&) override {}
    const void* bannerTargetIdentifier() const override { return this; }
    std::int64_t bannerTargetIdiom() const override { return 1; }

    void setSuspendedCancellingCurrentForReason(bool suspended, bool cancellingCurrent,
                                                const std::string& reason);
    bool isSuspended() const { return !_suspensionReasons.empty(); }
    bool isSuspendedForReason(const std::string& reason) const { return _suspensionReasons.contains(reason); }
    bool isPausedForUserInteraction() const {
        return (_assertions & kAssertionPausedForUserInteraction) != 0;
    }
    void setPausedForUserInteraction(bool paused);

    // The user chose the banner, one of its sub-actions, or put it away: its
    // block runs, then the banner goes (reason 1).
    void noteContextSelected(const std::shared_ptr<KSUIBannerContext>& context);
    void noteContextSubActionSelected(const std::shared_ptr<KSUIBannerContext>& context, std::size_t index);
    void noteContextCanceled(const std::shared_ptr<KSUIBannerContext>& context);

private:
    bool _canDismissWithOptions(std::int64_t options) const;
    bool _canDequeueWithOptions(std::int64_t options) const;
    void _dequeueWithOptionsDismissReason(std::int64_t options, std::int32_t reason);
    void _dismissContextWithOptionsDismissReason(const std::shared_ptr<KSUIBannerContext>& context,
                                                 std::int64_t options, std::int32_t reason);
    void _scheduleTimersForContext(const std::shared_ptr<KSUIBannerContext>& context);
    void _cancelTimersForContext(const std::shared_ptr<KSUIBannerContext>& context);
    void _intervalElapsed(const std::shared_ptr<KSUIBannerContext>& context, std::int64_t assertion);
    void _playSoundForContext(const std::shared_ptr<KSUIBannerContext>& context);
    void _stopSound(const std::shared_ptr<KSUISound>& sound);

    std::weak_ptr<KSCorvidBannerTargetObserver> _observer;
    std::vector<std::shared_ptr<KSUIBannerSource>> _sources;
    // The manager it registers with; it may go first at the end of a run.
    std::weak_ptr<KSUIBannerTargetManager> _manager;
    bool _invalidated = false;
    std::set<std::string> _suspensionReasons;
    std::vector<std::shared_ptr<KSUIBannerContext>> _pended;
    std::shared_ptr<KSUIBannerContext> _currentContext;
    std::shared_ptr<KSUISound> _currentSound;
    std::int64_t _assertions = 0;
};
