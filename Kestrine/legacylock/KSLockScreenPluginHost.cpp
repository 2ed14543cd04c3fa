#include "legacylock/KSLockScreenPluginHost.h"

#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenScrollView.h"
#include "legacylock/KSLockScreenView.h"

#include "toolkit/TKBackdropView.h"

KSLockScreenPluginHost::KSLockScreenPluginHost(KSLockScreenView& view, Hooks hooks)
    : _view(view), _hooks(std::move(hooks)) {}

void KSLockScreenPluginHost::configureForPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    const auto viewController = plugin ? plugin->viewController() : nullptr;
    const auto& appearance = plugin ? plugin->appearance() : nullptr;
    _configureForPluginView(viewController ? viewController->view() : nullptr,
                            appearance ? appearance->presentationStyle() : 0,
                            appearance ? appearance->notificationBehavior() : 0);
}

void KSLockScreenPluginHost::_configureForPluginView(std::shared_ptr<TKView> view,
                                                     std::int64_t presentationStyle,
                                                     std::int64_t notificationBehavior) {
    const std::int64_t previousStyle = _pluginPresentationStyle;
    _pluginView = std::move(view);
    _pluginPresentationStyle = presentationStyle;
    if (_pluginView) {
        _pluginView->setAlpha(_hiddenRequesters.empty() ? 1 : 0);
        switch (presentationStyle) {
        case 1:
            _view.addSubview(_pluginView);
            break;
        case 2:
            if (notificationBehavior != 0)
                _view.lockView()->insertSubviewBelowSubview(_pluginView, _view.lockHUDView());
            else if (const auto& notifications = _view.notificationView())
                _view.lockContentView()->insertSubviewBelowSubview(_pluginView, notifications);
            else
                _view.lockContentView()->addSubview(_pluginView);
            break;
        case 3:
            _view.insertSubviewBelowSubview(_pluginView, _view.wallpaperBlurView());
            break;
        case 4:
            _view.foregroundView()->insertSubviewAboveSubview(_pluginView, _view.scrollView());
            _pluginView->setUserInteractionEnabled(false);
            break;
        default:
            break;
        }
    }
    if (previousStyle == 3 || presentationStyle == 3)
        _hooks.overlaysChanged();
    if (_pluginView)
        _pluginView->layoutIfNeeded();
}

void KSLockScreenPluginHost::setPluginViewHiddenForRequester(bool hidden, const std::string& requester) {
    KSLockScreenViewSupport::applyHiddenForRequester(_hiddenRequesters, hidden, requester, [this](bool h) {
        KSLockScreenViewSupport::setViewAlphaHidden(_pluginView, h);
    });
    _hooks.visibilityChanged();
}

void KSLockScreenPluginHost::layoutPluginView() {
    if (_pluginView)
        _pluginView->setFrame(_view.foregroundView()->bounds());
}
