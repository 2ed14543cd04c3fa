#pragma once

#include "toolkit/TKButton.h"

#include <memory>

class KSControlColorSettings;
class KSNotificationControlColorSettings;
class TKColor;
class TKFont;
class TKImage;

// A button for the blurred notification backgrounds. It draws nothing
// itself: it holds two inner buttons over its whole bounds, a vibrant one
// blended into the backdrop (behind) and a plain overlay on top, each with a
// rounded background and title colours from its colour record, so the
// button reads on any wallpaper. The overlay takes the touches; the vibrant
// one follows its highlight. A touch up inside the overlay is sent as this
// button's own. Make it with make(); main thread only.
class KSNotificationVibrantButton final : public TKButton {
public:
    static std::shared_ptr<KSNotificationVibrantButton>
    withColorSettings(const std::shared_ptr<const KSNotificationControlColorSettings>& settings);
    KSNotificationVibrantButton() : TKButton(TKButtonType::Custom) {}
    ~KSNotificationVibrantButton() override;

    void setTitleForState(const std::string& title, TKControlState state);
    void setHighlighted(bool highlighted) override;
    // The overlay's label.
    std::shared_ptr<TKLabel> buttonTitleLabel() const;
    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;
    // Gives both titles the button font again.
    void updateForContenteCategorySizeChange();

    const std::shared_ptr<TKButton>& vibrantButton() const { return _vibrantButton; }
    void setVibrantButton(std::shared_ptr<TKButton> button) { _vibrantButton = std::move(button); }
    const std::shared_ptr<TKButton>& overlayButton() const { return _overlayButton; }
    void setOverlayButton(std::shared_ptr<TKButton> button) { _overlayButton = std::move(button); }

private:
    void _configureVibrantViewWithSettings(const std::shared_ptr<const KSControlColorSettings>& settings);
    void _configureOverlayViewWithSettings(const std::shared_ptr<const KSControlColorSettings>& settings);
    std::shared_ptr<TKButton> _newButtonWithSettings(const KSControlColorSettings& settings);
    void _buttonStateChanged();
    void _buttonPushed();

    std::shared_ptr<TKButton> _vibrantButton;
    std::shared_ptr<TKButton> _overlayButton;

    friend class KSNotificationVibrantButtonTestApi;

    // The footnote size.
    static std::shared_ptr<const TKFont> _buttonFont();
    // The 17-point rounded fill of `color`, stretchable, cached per colour and flag.
    static std::shared_ptr<TKImage> _buttonImageForColorSelected(const std::shared_ptr<const TKColor>& color,
                                                                 bool selected);
    // How many rounded fills have been drawn so far (the cache's size).
    static std::size_t _buttonImageCacheCount();
};
