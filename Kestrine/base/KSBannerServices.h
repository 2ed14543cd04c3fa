#pragma once

#include "base/KSServiceGroup.h"

class KSBannerController;
class KSBulletinBannerController;
class KSBulletinModalController;
class KSBulletinSoundController;
class KSBulletinWindowController;
class KSModalBulletinAlertAgent;
class KSRelativeDateLabelFactory;

// The banners' services and hosts (banners/), reached through KSShellServices::current().banners():
// their accessors and their slots. The lock, and the order the services are made and dropped in,
// are the ones all the groups share (KSServiceSlots).
class KSBannerServices : public KSServiceGroup {
public:
    KSBannerServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSBannerController> bannerController();
    std::shared_ptr<KSBannerController> bannerControllerIfExists() const {
        return _existing(_bannerController);
    }
    std::shared_ptr<KSBulletinBannerController> bulletinBannerController();
    std::shared_ptr<KSBulletinBannerController> bulletinBannerControllerIfExists() const {
        return _existing(_bulletinBannerController);
    }
    std::shared_ptr<KSBulletinModalController> bulletinModalController();
    std::shared_ptr<KSBulletinModalController> bulletinModalControllerIfExists() const {
        return _existing(_bulletinModalController);
    }
    std::shared_ptr<KSBulletinSoundController> bulletinSoundController();
    std::shared_ptr<KSBulletinSoundController> bulletinSoundControllerIfExists() const {
        return _existing(_bulletinSoundController);
    }
    std::shared_ptr<KSBulletinWindowController> bulletinWindowController();
    std::shared_ptr<KSBulletinWindowController> bulletinWindowControllerIfExists() const {
        return _existing(_bulletinWindowController);
    }
    std::shared_ptr<KSRelativeDateLabelFactory> relativeDateLabelFactory();
    std::shared_ptr<KSRelativeDateLabelFactory> relativeDateLabelFactoryIfExists() const {
        return _existing(_relativeDateLabelFactory);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSModalBulletinAlertAgent>& modalBulletinAlertAgent() const {
        return _modalBulletinAlertAgent;
    }
    void setModalBulletinAlertAgent(std::shared_ptr<KSModalBulletinAlertAgent> value) {
        _modalBulletinAlertAgent = std::move(value);
    }

private:
    std::shared_ptr<KSBannerController> _bannerController;
    std::shared_ptr<KSBulletinBannerController> _bulletinBannerController;
    std::shared_ptr<KSBulletinModalController> _bulletinModalController;
    std::shared_ptr<KSBulletinSoundController> _bulletinSoundController;
    std::shared_ptr<KSBulletinWindowController> _bulletinWindowController;
    std::shared_ptr<KSRelativeDateLabelFactory> _relativeDateLabelFactory;
    std::shared_ptr<KSModalBulletinAlertAgent> _modalBulletinAlertAgent;
};
