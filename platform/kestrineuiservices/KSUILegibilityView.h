#pragma once

#include "toolkit/TKView.h"

#include <memory>

class TKImage;
class TKLegibilitySettings;

// The shadow that keeps a glyph legible over a wallpaper where nothing is
// vibrant: the glyph's image as a shape in the shadow colour of the
// legibility style (light behind dark content, style 2; dark behind any
// other), as opaque as `strength` (0 to 1), drawn across its bounds. Its
// owner puts it behind the glyph. Main thread.
class KSUILegibilityView : public TKView {
public:
    KSUILegibilityView(std::shared_ptr<const TKLegibilitySettings> settings, double strength,
                       std::shared_ptr<TKImage> image);

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    double strength() const { return _strength; }
    void setStrength(double strength);
    const std::shared_ptr<TKImage>& image() const { return _image; }
    void setImage(std::shared_ptr<TKImage> image);

    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    double _strength;
    std::shared_ptr<TKImage> _image;
};
