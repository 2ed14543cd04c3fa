#pragma once

#include "wallpaper/KSWallpaperStyle.h"

#include "toolkit/TKView.h"

#include <memory>
#include <string>

class KSWallpaperEffectView;

// What lies behind every mode of an app view: the home-screen wallpaper in
// the application's wallpaper style (blurred or tinted), or plain black for
// an opaque application (style Hidden). Shows nothing until a style is set;
// the wallpaper view exists exactly while the style lets the wallpaper show.
// A replacement background view derives from this class. Main thread only.
class KSAppViewBackgroundView : public TKView {
public:
    explicit KSAppViewBackgroundView(const Rect& frame) : TKView(frame) {}
    ~KSAppViewBackgroundView() override;

    // -1 before the first style is set.
    virtual KSWallpaperStyle wallpaperStyle() const { return _wallpaperStyle; }
    // A style equal to the current one rebuilds nothing.
    virtual void setWallpaperStyle(KSWallpaperStyle style);

    const std::shared_ptr<KSWallpaperEffectView>& backgroundWallpaperEffectView() const {
        return _backgroundWallpaperEffectView;
    }
    // Every style but Hidden lets the wallpaper show.
    bool _isTranslucent() const { return _wallpaperStyle != KSWallpaperStyleHidden; }

    // "wallpaperStyle" (its name) and "_isTranslucent".
    std::string description() const override;

private:
    void _setupBackground();
    void _teardownBackgroundWallpaperEffectView();

    KSWallpaperStyle _wallpaperStyle = -1;
    std::shared_ptr<KSWallpaperEffectView> _backgroundWallpaperEffectView;
};

