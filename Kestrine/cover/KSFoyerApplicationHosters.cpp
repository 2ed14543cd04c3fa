#include "cover/KSFoyerApplicationHosters.h"

#include "applications/KSApplicationHosting.h"
#include "cover/KSFoyerViewControllerBase.h"

#include <algorithm>

void KSFoyerApplicationHosters::addHoster(const std::shared_ptr<KSApplicationHosting>& hoster) {
    _hosters.push_back(hoster);
}

void KSFoyerApplicationHosters::forgetHoster(const KSFoyerViewControllerBase* controller) {
    const auto* hoster = dynamic_cast<const KSApplicationHosting*>(controller);
    std::erase_if(_hosters,
                  [hoster](const auto& held) { return held.expired() || held.lock().get() == hoster; });
}

std::vector<std::shared_ptr<KSApplicationHosting>> KSFoyerApplicationHosters::hosters() const {
    std::vector<std::shared_ptr<KSApplicationHosting>> hosters;
    for (const auto& weakHoster : _hosters) {
        if (auto hoster = weakHoster.lock()) {
            hosters.push_back(std::move(hoster));
        }
    }
    return hosters;
}

bool KSFoyerApplicationHosters::isHostingAnApp() const {
    const auto alive = hosters();
    return std::any_of(alive.begin(), alive.end(),
                       [](const auto& hoster) { return hoster->isHostingAnApp(); });
}

std::shared_ptr<KSApplication> KSFoyerApplicationHosters::hostedApp() const {
    for (const auto& hoster : hosters()) {
        if (auto application = hoster->hostedApp()) {
            return application;
        }
    }
    return nullptr;
}

void KSFoyerApplicationHosters::hostedAppWillRotateToInterfaceOrientation(
    TKInterfaceOrientation orientation) const {
    for (const auto& hoster : hosters()) {
        if (hoster->isHostingAnApp()) {
            hoster->hostedAppWillRotateToInterfaceOrientation(orientation);
        }
    }
}
