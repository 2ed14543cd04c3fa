#include "services/KSUserAgent.h"

#include "alerts/KSAlertItem.h"
#include "banners/KSBulletinAlertHandlerRegistry.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSUserAgent> KSUserAgent::sharedUserAgent() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSUserAgent>::get([] {
        auto agent = std::make_shared<KSUserAgent>();
        agent->_modalAlertRegistry = KSBulletinAlertHandlerRegistry::newRegistry();
        return agent;
    });
}

const std::shared_ptr<KSBulletinAlertHandlerRegistry>&
KSUserAgent::modalBulletinAlertHandlerRegistry() const {
    KS_ASSERT_MAIN_THREAD();
    return _modalAlertRegistry;
}

void KSUserAgent::activateModalBulletinAlert(const std::shared_ptr<KSAlertItem>& alert) {
    KS_ASSERT_MAIN_THREAD();
    if (!alert) {
        return;
    }
    alert->setAllowInCar(false);
    KSAlertItem::activateAlertItem(alert);
}
