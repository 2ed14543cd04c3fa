#pragma once

#include "foundation/Object.h"
#include "wallpaper/KSWallpaperObserver.h"

#include <memory>

class KSFoyerLegibilityProvider;
class KSWallpaperController;
class TKLegibilitySettings;

class KSFoyerLegibilityProviderDelegate {
public:
    virtual ~KSFoyerLegibilityProviderDelegate() = default;
    // The lock-screen wallpaper or its legibility settings changed.
    virtual void foyerLegibilityProviderDidUpdate(const std::shared_ptr<KSFoyerLegibilityProvider>&) {}
};

// The cover's window onto the lock-screen wallpaper's legibility settings:
// read afresh on every call, and a notice to the delegate whenever the
// lock-screen wallpaper or its legibility changes. Main thread only.
class KSFoyerLegibilityProvider final : public Object, public KSWallpaperObserver {
public:
    // On the shared wallpaper controller.
    static std::shared_ptr<KSFoyerLegibilityProvider> make();
    // Observes the lock-screen variant of `wallpaperController` (which holds it weakly).
    static std::shared_ptr<KSFoyerLegibilityProvider>
    withWallpaperController(const std::shared_ptr<KSWallpaperController>& wallpaperController);

    std::shared_ptr<const TKLegibilitySettings> currentLegibilitySettings() const;

    std::shared_ptr<KSFoyerLegibilityProviderDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSFoyerLegibilityProviderDelegate>& delegate) { _delegate = delegate; }
    std::shared_ptr<KSWallpaperController> wallpaperController() const { return _wallpaperController.lock(); }
    // Reads from the new controller; the observation stays with the first one.
    void setWallpaperController(const std::shared_ptr<KSWallpaperController>& wallpaperController) {
        _wallpaperController = wallpaperController;
    }

    // KSWallpaperObserver: the lock screen's changes reach the delegate; the home screen's do not.
    void wallpaperDidChangeForVariant(std::int64_t variant) override;
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                                        std::int64_t variant) override;

    // Use withWallpaperController.
    explicit KSFoyerLegibilityProvider(std::shared_ptr<KSWallpaperController> wallpaperController);

private:
    void _notifyDelegateForVariant(std::int64_t variant);

    std::weak_ptr<KSFoyerLegibilityProviderDelegate> _delegate;
    // Not held: the shell owns it.
    std::weak_ptr<KSWallpaperController> _wallpaperController;
};
