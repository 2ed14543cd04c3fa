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
    return KSWindowSubclass::hitTestWithEvent(point, event);
}
