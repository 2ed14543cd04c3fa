#pragma once

#include "kestrineuiservices/KSUIVibrantView.h"

#include "graphics/Geometry.h"

#include <memory>
#include <optional>
#include <string>

class KSSaturatedIconView;
class TKImage;

// The small application icon in a bottom corner of the lock screen that the
// user slides up to open that application. It shows the icon as a
// monochrome glyph over a tint, takes touches well beyond its bounds (most
// towards the screen's middle, more on a tablet and with the extra top
// padding), and is sized to its image. Its own background is always clear.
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

    bool pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;
    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;
    // Always clear.
    void setBackgroundColor(std::shared_ptr<const TKColor> color) override;

private:
    EdgeInsets _hitTestEdgeInsets;
    std::optional<std::string> _bundleIdentifier;
    std::shared_ptr<TKImage> _grabberImage;
    std::shared_ptr<TKView> _tintView;
    std::shared_ptr<KSSaturatedIconView> _saturatedIconView;
};
