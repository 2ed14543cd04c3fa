#include "search/KSIsolationTankWindow.h"

#include "search/KSIsolationTankController.h"

#include "toolkit/TKEventDispatcher.h"

std::shared_ptr<KSIsolationTankController> KSIsolationTankWindow::isolationTankController() const {
    return std::dynamic_pointer_cast<KSIsolationTankController>(rootViewController());
}

std::shared_ptr<TKView> KSIsolationTankWindow::hitTestWithEvent(const Point& point,
                                                                const std::shared_ptr<TKEvent>& event) {
    const std::shared_ptr<TKEventDispatcher> dispatcher = TKEventDispatcher::sharedInstanceIfExists();
    if (!dispatcher || dispatcher->_windowServerHitTestWindow().get() != this) {
        return nullptr;
    }
    const std::shared_ptr<KSIsolationTankController> tank = isolationTankController();
    if (tank && tank->shouldSupressTouchesForIsolatedView()) {
        return nullptr;
    }
    // Where no view of the isolated content takes the touch, it goes on to the
    // host's views behind the tank's view, as through the tank's pass-through view.
    std::shared_ptr<TKView> hit = KSWindowSubclass::hitTestWithEvent(point, event);
    return hit.get() == this ? nullptr : hit;
}
