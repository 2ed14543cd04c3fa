/*
 * Keeps a list of weak references to the hosting controllers and answers each question by walking
 * it in insertion order. The walk locks each entry, skips those that have gone, and ends early
 * once a callback returns true.
 */
#include "cover/KSFoyerApplicationHosters.h"

#include "applications/KSApplicationHosting.h"
#include "cover/KSFoyerViewControllerBase.h"

void KSFoyerApplicationHosters::addHoster(const std::shared_ptr<KSApplicationHosting>& hoster) {
    _hosters.push_back(hoster);
}

// The cast gives the address that the stored pointers hold. A controller that is no hoster, or
// null, casts to null, so just the expired entries go. A hoster added twice loses both entries.
void KSFoyerApplicationHosters::forgetHoster(const KSFoyerViewControllerBase* controller) {
    const auto* hoster = dynamic_cast<const KSApplicationHosting*>(controller);
    std::erase_if(_hosters,
                  [hoster](const auto& held) { return held.expired() || held.lock().get() == hoster; });
}

std::vector<std::shared_ptr<KSApplicationHosting>> KSFoyerApplicationHosters::hosters() const {
    std::vector<std::shared_ptr<KSApplicationHosting>> hosters;
    _visitAlive([&hosters](const auto& hoster) {
        hosters.push_back(hoster);
        return false;
    });
    return hosters;
}

bool KSFoyerApplicationHosters::isHostingAnApp() const {
    return _visitAlive([](const auto& hoster) { return hoster->isHostingAnApp(); });
}

// A hoster that answers null doesn't end the walk; the next one is asked. Null comes back when
// none has an application.
std::shared_ptr<KSApplication> KSFoyerApplicationHosters::hostedApp() const {
    std::shared_ptr<KSApplication> application;
    _visitAlive([&application](const auto& hoster) {
        application = hoster->hostedApp();
        return application != nullptr;
    });
    return application;
}

void KSFoyerApplicationHosters::hostedAppWillRotateToInterfaceOrientation(
    TKInterfaceOrientation orientation) const {
    _visitAlive([orientation](const auto& hoster) {
        if (hoster->isHostingAnApp()) {
            hoster->hostedAppWillRotateToInterfaceOrientation(orientation);
        }
        return false;
    });
}
