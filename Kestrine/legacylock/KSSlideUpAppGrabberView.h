#pragma once

#include "kestrineuiservices/KSUIVibrantView.h"

#include "graphics/Geometry.h"

#include <memory>
#include <optional>
#include <string>

class KSSaturatedIconView;
class KSUILegibilityView;
class TKImage;

// The small application icon in a bottom corner of the lock screen that the
// user slides up to open that application. It shows the icon as a
// monochrome glyph over a tint, takes touches well beyond its bounds (most
// towards the screen's middle, more on a tablet and with the extra top
// padding), shares its window with no other touch, and is sized to its
// image, its corners rounded as the icon's.
// Its own background is always clear. With full graphics quality and
// vibrancy allowed it takes a backdrop of the wallpaper behind it and a tint
// from the vibrant settings; otherwise a legibility shadow behind the glyph.
class KSSlideUpAppGrabberView : public KSUIVibrantView {
public:
    static std::shared_ptr<KSSlideUpAppGrabberView>
    withAdditionalTopPaddingInvertVerticalInsets(bool additionalTopPadding, bool invertVerticalInsets);
    // Use the factory, which also puts the tint and the glyph into the view.
    KSSlideUpAppGrabberView(bool additionalTopPadding, bool invertVerticalInsets);

    // The home screen's icon of that application in the format (0 the
    // default); an unknown application shows no icon. The voice assistant
    // has a picture of its own.
    void setGrabberImageFromAppWithBundleIdentifier(const std::string& bundleIdentifier) {
        setGrabberImageFromAppWithBundleIdentifierWithIconFormat(bundleIdentifier, 0);
    }
    void setGrabberImageFromAppWithBundleIdentifierWithIconFormat(const std::string& bundleIdentifier,
                                                                  int iconFormat);
    // Shows the image and takes its size.
    void setAppStyleGrabberImage(const std::shared_ptr<TKImage>& image);
    const std::shared_ptr<TKImage>& grabberImage() const { return _grabberImage; }
    const std::optional<std::string>& bundleIdentifier() const { return _bundleIdentifier; }
    const std::shared_ptr<KSSaturatedIconView>& saturatedIconView() const { return _saturatedIconView; }
    const std::shared_ptr<TKView>& tintView() const { return _tintView; }

    // How far beyond its bounds the view takes touches (negative values enlarge).
    const EdgeInsets& hitTestEdgeInsets() const { return _hitTestEdgeInsets; }

    // A change to allowed drops the legibility shadow.
    void setVibrancyAllowed(bool allowed) override;
    // Both only while vibrancy is in use, and only for a change.
    void setVibrantSettings(std::shared_ptr<const KSFVibrantSettings> settings) override;
    void setBackgroundView(std::shared_ptr<TKView> view) override;
    // Both reach the legibility shadow, made on first need while vibrancy is
    // not in use.
    void setStrength(double strength) override;
    void setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) override;
    const std::shared_ptr<KSUILegibilityView>& legibilityView() const { return _legibilityView; }

    bool pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;
    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;
    // Always clear.
    void setBackgroundColor(std::shared_ptr<const TKColor> color) override;

protected:
    // The backdrop is the grabber's tile, drawn as it is under the tint and the glyph.
    bool _showsBackgroundThroughContent() const override { return false; }

private:
    void _createLegibilityViewIfNecessary();

    EdgeInsets _hitTestEdgeInsets;
    std::optional<std::string> _bundleIdentifier;
    std::shared_ptr<TKImage> _grabberImage;
    std::shared_ptr<TKView> _tintView;
    std::shared_ptr<KSSaturatedIconView> _saturatedIconView;
    std::shared_ptr<KSUILegibilityView> _legibilityView;

    friend class KSSlideUpAppGrabberViewTestApi;

    // Whether the backdrop and the vibrant tint are in use.
    bool _usesVibrancy() const;
};
