#pragma once

#include "controlcenterui/CCUIControlCenterObserver.h"
#include "foundation/Notification.h"
#include "icons/KSIconImageView.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Posted, without an object, each time the application in front changes.
inline constexpr std::string_view KSLiveIconActiveDisplayChangedNotification = "KSLiveIconActiveDisplayChanged";

// Why a live icon stands still: bits of the set a live image view keeps.
enum KSLiveIconPauseCause : std::uint64_t {
    KSLiveIconPauseCauseWindowless = 1,
    KSLiveIconPauseCauseAppLaunch = 2,
    KSLiveIconPauseCauseControlCenter = 4,
    KSLiveIconPauseCauseIconInstructed = 8,
    KSLiveIconPauseCauseScrolling = 16,
    KSLiveIconPauseCauseRecycled = 32,
    KSLiveIconPauseCauseSignificantAnimation = 64,
    KSLiveIconPauseCauseQuesaActivation = 128,
    KSLiveIconPauseCauseNotificationCenter = 256,
    // The lock screen covers the home screen: nothing of it can be seen, and
    // a clock ticking under it would wake the idle device ten times a second.
    KSLiveIconPauseCauseUILocked = 512,
};

// The base of icon image views that animate on their own. It gathers the
// reasons the icon must stand still (no window, an application in front, the
// control centre moving, scrolling, a significant animation, the notification
// centre, the lock screen, a caller's pause, no icon) as pause causes, from notifications and
// view events, and tells its subclass through updateAnimatingState when the
// answer may have changed. Main thread only.
class KSLiveIconImageView : public KSIconImageView, public CCUIControlCenterObserver {
public:
    KSLiveIconImageView();
    explicit KSLiveIconImageView(const Rect& frame);
    ~KSLiveIconImageView() override;

    // "<Class: 0x...; pause causes: windowless, recycled (no icon)>", or "none".
    std::string description() const override;

    void setIconLocationAnimated(const std::shared_ptr<KSIcon>& icon, KSIconLocation location, bool animated) override;
    // No pause cause is set.
    virtual bool isAnimationAllowed() const;
    std::uint64_t pauseCauses() const { return _pauseCauses; }

    void setPaused(bool paused) override;
    // Start or stop animating as the pause causes now allow.
    virtual void updateAnimatingState() {}
    // Bring the picture up to date without animating.
    virtual void updateUnanimated() {}
    void updateImageAnimated(bool animated) override;
    void prepareForReuse() override;
    // The icon's still image of format 2, not the live picture.
    std::shared_ptr<TKImage> snapshot() override;

    void didMoveToWindow() override;
    void didMoveToSuperview() override;
    void _significantAnimationWillBegin() { _addPauseCause(KSLiveIconPauseCauseSignificantAnimation); }
    void _significantAnimationDidEnd() { _removePauseCause(KSLiveIconPauseCauseSignificantAnimation); }
    void _quesaWillAppear() { _addPauseCause(KSLiveIconPauseCauseQuesaActivation); }
    void _quesaWillDismiss() { _removePauseCause(KSLiveIconPauseCauseQuesaActivation); }
    void _notificationCenterWillAppear() { _addPauseCause(KSLiveIconPauseCauseNotificationCenter); }
    void _notificationCenterDidDisappear() { _removePauseCause(KSLiveIconPauseCauseNotificationCenter); }
    void _lockStateChanged(bool locked);

    void controlCenterWillBeginTransition() override { _addPauseCause(KSLiveIconPauseCauseControlCenter); }
    void controlCenterDidFinishTransition() override { _removePauseCause(KSLiveIconPauseCauseControlCenter); }

    // The bundle identifier of the application in front, none when there is none.
    static std::optional<std::string> activeDisplayIdentifier();

protected:
    // Observes `name` (any object) for this view until stopObserving(name) or the view goes.
    void _observe(std::string_view name, std::function<void(const Notification&)> handler);
    void _stopObserving(std::string_view name);

private:
    // Joins the control centre's observers once the view can be handed out.
    void _joinControlCenterObserversIfNeeded();
    bool _isInsideScrollViewOfFolderView(const Object* folderView) const;

    std::uint64_t _pauseCauses = 0;
    bool _joinedControlCenterObservers = false;
    std::map<std::string, std::shared_ptr<Object>, std::less<>> _observations;

    friend class KSLiveIconImageViewTestApi;
    bool _isPausedForCause(std::uint64_t causes) const;
    void _addPauseCause(std::uint64_t causes);
    void _removePauseCause(std::uint64_t causes);
    // The name of one cause; none for a value outside the table.
    static std::optional<std::string> _stringForPauseCause(std::uint64_t cause);
    void _willBeginScrolling(const Notification& notification);
    void _didEndScrolling(const Notification& notification);
    void _activeDisplayChanged();
    // On the device models that pause live icons while the notification centre shows.
    static bool _shouldPauseForNotificationCenter();
};
