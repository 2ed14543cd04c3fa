#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <memory>
#include <string_view>

// Hears the control centre come and go. Every operation is optional.
class KSControlCenterObserver {
public:
    virtual ~KSControlCenterObserver() = default;

    virtual void controlCenterWillPresent() {}
    virtual void controlCenterDidDismiss() {}
    virtual void controlCenterWillBeginTransition() {}
    virtual void controlCenterDidFinishTransition() {}
};

// Posted in process, with the controller as object, as the panel is presented
// and once it has been dismissed.
inline constexpr std::string_view KSControlCenterControllerWillPresentNotification =
    "KSControlCenterControllerWillPresentNotification";
inline constexpr std::string_view KSControlCenterControllerDidDismissNotification =
    "KSControlCenterControllerDidDismissNotification";

// The shell's host of the control-centre panel: whether the panel is
// presented, told to its observers and the shell. The panel itself, its
// window and its reveal gesture are not here yet. A registry singleton; main
// thread only.
class KSControlCenterController final : public Object {
public:
    static constexpr std::string_view kOrientationLockReason = "Control Center";

    static std::shared_ptr<KSControlCenterController> sharedInstance();
    static std::shared_ptr<KSControlCenterController> sharedInstanceIfExists();

    KSControlCenterController() = default;

    // The panel is fully presented.
    bool isPresented() const { return _presented; }
    // On a change: the observers hear of it, the interface's rotation is held
    // while presented, and the will-present or did-dismiss notice is posted.
    void setPresented(bool presented);

    // nullptr is ignored.
    void addObserver(const std::shared_ptr<KSControlCenterObserver>& observer);
    void removeObserver(const KSControlCenterObserver* observer) { _observers.remove(observer); }

private:
    bool _presented = false;
    ObserverList<KSControlCenterObserver> _observers;
};
