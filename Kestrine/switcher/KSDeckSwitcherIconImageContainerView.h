#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <optional>
#include <string>

class KSDisplayItem;
class KSIcon;
class TKImage;
class TKImageView;

// The small icon of one display item in the switcher, from the home
// screen's icon model in the switcher's icon format. An application's icon
// not drawn yet shows the generic icon until its image is drawn, then fades
// to it (at once outside a window).
class KSDeckSwitcherIconImageContainerView final : public TKView {
public:
    static std::shared_ptr<KSDeckSwitcherIconImageContainerView>
    withDisplayItem(std::shared_ptr<const KSDisplayItem> displayItem);
    explicit KSDeckSwitcherIconImageContainerView(std::shared_ptr<const KSDisplayItem> displayItem);

    const std::shared_ptr<const KSDisplayItem>& displayItem() const { return _displayItem; }
    const std::shared_ptr<KSIcon>& icon() const { return _icon; }
    const std::shared_ptr<TKImageView>& imageView() const { return _imageView; }

    // How long the fade from the generic icon to the drawn one lasts.
    static constexpr double kCrossfadeDuration = 0.1;

    // Looks the icon up again and shows its image.
    void updateIcon();
    // The name shown beside the icon: the voice assistant's own name for its card, else the
    // icon's; none without an icon.
    std::optional<std::string> displayName();

    void layoutSubviews() override;

private:
    static std::shared_ptr<TKImageView> _configuredIconImageView(std::shared_ptr<TKImage> image);
    void _crossfadeToIconImage(std::shared_ptr<TKImage> image);

    const std::shared_ptr<const KSDisplayItem> _displayItem;
    std::shared_ptr<KSIcon> _icon;
    std::shared_ptr<TKImageView> _imageView;
};
