#pragma once

#include "graphics/InterfaceOrientation.h"

#include <memory>
#include <vector>

class KSApplication;
class KSApplicationHosting;
class KSFoyerViewControllerBase;

// The cover's controllers that host an application (the allowed pages that
// host one and the applications shown below the cover), held weakly, and
// what the cover answers of them. Owned by the cover's root controller; its
// pages and layers add and forget them. Main thread only.
class KSFoyerApplicationHosters final {
public:
    void addHoster(const std::shared_ptr<KSApplicationHosting>& hoster);
    // Drops the controller (and every hoster that has gone).
    void forgetHoster(const KSFoyerViewControllerBase* controller);
    // Those still alive, in the order they came.
    std::vector<std::shared_ptr<KSApplicationHosting>> hosters() const;
    bool isHostingAnApp() const;
    // The first hosted application.
    std::shared_ptr<KSApplication> hostedApp() const;
    // Reaches the hosters that host an application.
    void hostedAppWillRotateToInterfaceOrientation(TKInterfaceOrientation orientation) const;

private:
    // Calls `visit` with each hoster still alive, in order, until it returns true;
    // whether one did.
    template <class Visit> bool _visitAlive(Visit&& visit) const {
        for (const auto& weakHoster : _hosters) {
            if (const auto hoster = weakHoster.lock(); hoster && visit(hoster)) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::weak_ptr<KSApplicationHosting>> _hosters;
};
