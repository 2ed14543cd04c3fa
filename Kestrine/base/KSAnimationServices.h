#pragma once

#include "base/KSServiceGroup.h"

class KSLockScreenPictureInPicture;
class KSSwitchAppDosidoAnimatorMaker;
class KSSwitcherBackgroundSuppression;

// The animations' hosts (animations/), reached through KSShellServices::current().animations():
// their accessors and their slots. The lock, and the order the services are made and dropped in,
// are the ones all the groups share (KSServiceSlots).
class KSAnimationServices : public KSServiceGroup {
public:
    KSAnimationServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSLockScreenPictureInPicture>& lockScreenPictureInPicture() const {
        return _lockScreenPictureInPicture;
    }
    void setLockScreenPictureInPicture(std::shared_ptr<KSLockScreenPictureInPicture> value) {
        _lockScreenPictureInPicture = std::move(value);
    }
    const std::shared_ptr<KSSwitchAppDosidoAnimatorMaker>& switchAppDosidoAnimatorMaker() const {
        return _switchAppDosidoAnimatorMaker;
    }
    void setSwitchAppDosidoAnimatorMaker(std::shared_ptr<KSSwitchAppDosidoAnimatorMaker> value) {
        _switchAppDosidoAnimatorMaker = std::move(value);
    }
    const std::shared_ptr<KSSwitcherBackgroundSuppression>& switcherBackgroundSuppression() const {
        return _switcherBackgroundSuppression;
    }
    void setSwitcherBackgroundSuppression(std::shared_ptr<KSSwitcherBackgroundSuppression> value) {
        _switcherBackgroundSuppression = std::move(value);
    }

private:
    std::shared_ptr<KSLockScreenPictureInPicture> _lockScreenPictureInPicture;
    std::shared_ptr<KSSwitchAppDosidoAnimatorMaker> _switchAppDosidoAnimatorMaker;
    std::shared_ptr<KSSwitcherBackgroundSuppression> _switcherBackgroundSuppression;
};
