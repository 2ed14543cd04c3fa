#pragma once

#include "foundation/Object.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include <memory>
#include <vector>

class KSIconColorSettings;
class KSIconWallpaperBackgroundClient;
class TKColor;
class TKImage;

// One per process: holds the blurred home-screen wallpaper and the flat
// colour that stands in for it, and re-styles every plate whenever the
// home-screen wallpaper, its legibility or its geometry, or the icon colour
// settings change. Main thread only.
class KSIconWallpaperBackgroundProvider final : public Object, public TKSettingsKeyObserver {
public:
    static std::shared_ptr<KSIconWallpaperBackgroundProvider> create();

    explicit KSIconWallpaperBackgroundProvider(std::shared_ptr<KSIconColorSettings> colorSettings);
    ~KSIconWallpaperBackgroundProvider() override;

    // Clients are not owned: each removes itself before it goes away. Adding
    // one styles it at once.
    void addClient(KSIconWallpaperBackgroundClient* client);
    void removeClient(KSIconWallpaperBackgroundClient* client);
    // Moves a blurring client's crop of the blurred wallpaper.
    void noteClientWallpaperRelativeBoundsDidChange(KSIconWallpaperBackgroundClient* client);

    const std::shared_ptr<const TKColor>& solidColor() const { return _solidColor; }
    const std::shared_ptr<KSIconColorSettings>& colorSettings() const { return _colorSettings; }

    // The flat colour for a wallpaper of `averageColor` (none counts as black)
    // under the colour settings: hue kept (a grey or nearly black wallpaper
    // takes a blue hue), saturation and brightness boosted towards their
    // maximums, over translucent white.
    static std::shared_ptr<const TKColor> solidColorForAverageColor(const std::shared_ptr<const TKColor>& averageColor,
                                                                    const KSIconColorSettings& settings);

    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

private:
    void _homescreenWallpaperDidChange();
    void _updateBackgrounds();
    void _updateAllClients();
    void _updateClient(KSIconWallpaperBackgroundClient& client);
    void _updateBlurForClient(KSIconWallpaperBackgroundClient& client);

    std::shared_ptr<KSIconColorSettings> _colorSettings;
    std::vector<KSIconWallpaperBackgroundClient*> _clients;
    std::shared_ptr<TKImage> _blurImage;
    std::shared_ptr<const TKColor> _solidColor;
    std::shared_ptr<Object> _wallpaperObservation;
};
