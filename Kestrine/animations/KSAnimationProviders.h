#pragma once

#include <memory>
#include <utility>

class KSDismissableOverlay;
class KSTransitionBanners;
class KSTransitionHomeScreen;
class TKMotionEffects;

// Takes a provider offered into the one held, unless the offer is empty:
// how the provider records join those given later.
template <class Provider> void KSAdoptProvider(std::shared_ptr<Provider>& held, std::shared_ptr<Provider>& offered) {
    if (offered) {
        held = std::move(offered);
    }
}

// What the features provide the transition animations, handed to the main
// workspace by the shell as it starts it; one left empty is a feature the
// shell runs without (an overlay that never shows, no banners, no home screen).
struct KSAnimationProviders {
    // What floats over the screen and goes before an application comes on it.
    std::shared_ptr<KSDismissableOverlay> notificationCenter;
    std::shared_ptr<KSDismissableOverlay> controlCenter;
    std::shared_ptr<KSDismissableOverlay> assistant;
    std::shared_ptr<KSDismissableOverlay> commandTab;
    std::shared_ptr<KSTransitionBanners> banners;
    std::shared_ptr<KSTransitionHomeScreen> homeScreen;
    // The views that shift with the device's tilt: held still and re-centred
    // while a main-screen transition runs.
    std::shared_ptr<TKMotionEffects> motionEffects;

    // Those of the main workspace; none while there is no workspace.
    static KSAnimationProviders ofMainWorkspace();
    // Takes each provider `given` holds; one it leaves empty stays as it is.
    void adopt(KSAnimationProviders given);
};
