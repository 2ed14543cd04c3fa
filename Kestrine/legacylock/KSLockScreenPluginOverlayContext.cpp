#include "legacylock/KSLockScreenPluginOverlayContext.h"

#include "base/KSShellServices.h"
#include "legacylock/KSLockOverlayView.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "wallpaper/KSWallpaperController.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKLegibilitySettings.h"

#include <string>

namespace {

constexpr std::uint64_t kCapabilityCamera = KSLockScreenPlugin::kCapabilityCamera;
constexpr std::uint64_t kCapabilityLogout = KSLockScreenPlugin::kCapabilityLogout;

} // namespace

bool KSLockScreenPluginOverlayViewController::_pluginNeedsOverlay(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    if (!plugin)
        return false;
    const auto& appearance = plugin->appearance();
    switch (appearance->backgroundStyle()) {
    case 0:
        return false;
    case 3: {
        const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
        const auto lockLegibility = wallpaper ? wallpaper->legibilitySettingsForVariant(0) : nullptr;
        const auto pluginLegibility = appearance->legibilitySettings();
        return lockLegibility && lockLegibility->style() == 2 && !(pluginLegibility && pluginLegibility->style() == 2);
    }
    default:
        return true;
    }
}

std::shared_ptr<KSLockScreenPluginOverlayViewController>
KSLockScreenPluginOverlayViewController::overlayViewControllerForPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    if (!_pluginNeedsOverlay(plugin))
        return nullptr;
    return std::make_shared<KSLockScreenPluginOverlayViewController>(plugin);
}

void KSLockScreenPluginOverlayViewController::loadView() { setView(_newOverlayView()); }

std::shared_ptr<TKView> KSLockScreenPluginOverlayViewController::_newOverlayView() const {
    const auto plugin = _plugin.lock();
    const auto style = plugin ? plugin->appearance()->backgroundStyle() : 0;
    if (style == 0)
        return nullptr;
    return KSLockOverlayView::withFrameStyle(Rect(), style == 2 ? 2 : 1);
}

KSLockScreenPluginOverlayContext::KSLockScreenPluginOverlayContext(
    const std::shared_ptr<KSLockScreenPlugin>& plugin,
    const std::shared_ptr<KSLockScreenViewControllerBase>& lockScreenViewController)
    : KSLockOverlayContext(KSLockScreenPluginOverlayViewController::overlayViewControllerForPlugin(plugin), kPriority),
      _overlayStyle(plugin ? plugin->appearance()->backgroundStyle() : 0) {
    std::weak_ptr<KSLockScreenPlugin> weakPlugin = plugin;
    const std::string name = plugin ? plugin->name() : std::string();
    // The host keeps its records (and, through its plug-in manager, the
    // plug-ins that keep theirs), so the record holds it weakly.
    std::weak_ptr<KSLockScreenViewControllerBase> weakHost = lockScreenViewController;
    auto apply = [this, weakPlugin, weakHost, name](bool activating, const char* operation) {
        const auto plugin = weakPlugin.lock();
        const auto lockScreenViewController = weakHost.lock();
        _overlayStyle = plugin ? plugin->appearance()->backgroundStyle() : 0;
        const auto legacy = std::dynamic_pointer_cast<KSLockScreenViewController>(lockScreenViewController);
        if (!legacy) {
            KSLogCommon().error("%{public}@ Lock screen view controller is not of expected type: %{public}@", operation,
                                lockScreenViewController ? lockScreenViewController->className() : "(null)");
            return;
        }
        const auto view = legacy->lockScreenViewIfLoaded();
        if (!view)
            return;
        // A newer record of the same plug-in holds the elements under the same name.
        if (!activating && plugin && plugin->overlay() && plugin->overlay().get() != this)
            return;
        const auto restricts = [&](std::uint64_t bit) { return activating && plugin && plugin->isCapabilityRestricted(bit); };
        view->grabbers().setCameraGrabberHiddenForRequester(restricts(kCapabilityCamera), name);
        view->slideToUnlock().setSlideToUnlockBlurHiddenForRequester(_overlayStyle == 0, name);
        view->hudContent().setLogoutButtonHiddenForRequester(restricts(kCapabilityLogout), name);
    };
    setActivationBlock([apply] { apply(true, "-[KSLockScreenPluginOverlayContext activationBlock]"); });
    setDeactivationBlock([apply] { apply(false, "-[KSLockScreenPluginOverlayContext deactivationBlock]"); });
}
