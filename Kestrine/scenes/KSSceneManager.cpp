#include "scenes/KSSceneManager.h"

#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWindow.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "welkin/WKSDisplay.h"

#include <utility>

KSSceneManager::KSSceneManager(std::shared_ptr<WKSDisplay> display, std::shared_ptr<TKScreen> screen)
    : _display(std::move(display)), _screen(std::move(screen)) {
    KS_PARAMETER_ASSERT(_display != nullptr);
}

std::shared_ptr<KSSceneLayoutWindow> KSSceneManager::window() {
    KS_ASSERT_MAIN_THREAD();
    if (!_window) {
        KS_ASSERT(_screen != nullptr, "asked for the window without a screen");
        _window = KSSceneLayoutWindow::withScreenDebugName(
            _screen, "KSSceneLayoutWindow-" + WKSDisplay::nameForDisplayType(_display->type()));
        _window->setBackgroundColor(TKColor::clearColor());
        _window->setWindowLevel(TKWindowLevelNormal);
    }
    return _window;
}

std::shared_ptr<KSSceneLayoutViewController> KSSceneManager::layoutController() {
    KS_ASSERT_MAIN_THREAD();
    if (!_layoutController) {
        _layoutController = std::make_shared<KSSceneLayoutViewController>(_display);
    }
    return _layoutController;
}
