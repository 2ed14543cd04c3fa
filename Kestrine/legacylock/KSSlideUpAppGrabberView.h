#pragma once

#include "kestrineuiservices/KSUIVibrantView.h"

#include <memory>
#include <optional>
#include <string>

class TKImageView;

// The small application icon in a bottom corner of the lock screen that the
// user slides up to open that application. Vibrancy is allowed; sizeToFit
// gives it the icon's size.
class KSSlideUpAppGrabberView : public KSUIVibrantView {
public:
    static std::shared_ptr<KSSlideUpAppGrabberView>
    withAdditionalTopPaddingInvertVerticalInsets(double additionalTopPadding, bool invertVerticalInsets);
    // Use the factory, which also puts the icon into the view.
    KSSlideUpAppGrabberView(double additionalTopPadding, bool invertVerticalInsets);

    // The icon of that installed application, in the default icon format;
    // an unknown application shows no icon.
    void setGrabberImageFromAppWithBundleIdentifier(const std::string& bundleIdentifier);
    const std::optional<std::string>& bundleIdentifier() const { return _bundleIdentifier; }
    const std::shared_ptr<TKImageView>& imageView() const { return _imageView; }

    double additionalTopPadding() const { return _additionalTopPadding; }
    bool invertsVerticalInsets() const { return _invertVerticalInsets; }

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

private:
    double _additionalTopPadding;
    bool _invertVerticalInsets;
    std::optional<std::string> _bundleIdentifier;
    std::shared_ptr<TKImageView> _imageView;
};
