#pragma once

#include "toolkit/TKView.h"

#include <memory>

class KSFVibrantSettings;
class TKColor;
class TKLegibilitySettings;
class TKVibrantLayer;

// A small control drawn over a wallpaper that can be tinted from what lies
// behind it: where vibrancy is allowed it takes a backdrop view and vibrant
// settings, and otherwise draws flat in its legibility settings' colour.
//
// Drawing: the view lies on a vibrant layer (TKVibrantLayer), and its content
// (what it and its other subviews draw) is its shape. While vibrancy is
// allowed and its vibrant settings have a blend, the shape shows the
// background colour and the background view (kept at the back, over the
// bounds) blended as the settings say, seen only through the shape.
// Otherwise the content is drawn as it is, and the background colour and
// view are not drawn: the view never paints them as a box behind itself.
// A view whose own content is a backdrop with something over it (the
// corner grabbers) draws its background colour and view as they are
// instead (see _showsBackgroundThroughContent).
class KSUIVibrantView : public TKView {
public:
    KSUIVibrantView(const Rect& frame, bool vibrancyAllowed);

    bool isVibrancyAllowed() const { return _vibrancyAllowed; }
    virtual void setVibrancyAllowed(bool allowed);

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    virtual void setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) {
        _legibilitySettings = settings;
    }
    double strength() const { return _strength; }
    virtual void setStrength(double strength) { _strength = strength; }

    // What the control is tinted from, and how.
    const std::shared_ptr<TKView>& backgroundView() const { return _backgroundView; }
    virtual void setBackgroundView(std::shared_ptr<TKView> view);
    const std::shared_ptr<const KSFVibrantSettings>& vibrantSettings() const { return _vibrantSettings; }
    virtual void setVibrantSettings(std::shared_ptr<const KSFVibrantSettings> settings);
    // The colour set, drawn or not (see Drawing above).
    std::shared_ptr<const TKColor> backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(std::shared_ptr<const TKColor> color) override;

    // Whether the shape shows what lies behind it now.
    bool drawsVibrantly() const;

    void layoutSubviews() override;

protected:
    // YES (the default) when the content is the vibrant shape; NO for a view
    // whose background colour and view are drawn as they are, under its content.
    virtual bool _showsBackgroundThroughContent() const { return true; }

private:
    TKVibrantLayer& _vibrantLayer() const;
    // Hands the settings to the layer and shows or hides the background.
    void _updateVibrancy();

    bool _vibrancyAllowed;
    double _strength = 0;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::shared_ptr<TKView> _backgroundView;
    std::shared_ptr<const TKColor> _backgroundColor;
    std::shared_ptr<const KSFVibrantSettings> _vibrantSettings;
};
