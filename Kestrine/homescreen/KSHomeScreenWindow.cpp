#include "homescreen/KSHomeScreenWindow.h"

#include "homescreen/KSHomeScreenViewController.h"

std::shared_ptr<KSHomeScreenWindow>
KSHomeScreenWindow::withScreenDebugNameHomeScreenViewController(std::shared_ptr<TKScreen> screen,
                                                                std::string debugName) {
    const auto controller = std::make_shared<KSHomeScreenViewController>();
    auto window = withScreenDebugNameRootViewController(std::move(screen), std::move(debugName), controller);
    controller->view()->setFrame(window->bounds());
    return window;
}

std::shared_ptr<KSHomeScreenViewController> KSHomeScreenWindow::homeScreenViewController() const {
    return std::dynamic_pointer_cast<KSHomeScreenViewController>(rootViewController());
}
