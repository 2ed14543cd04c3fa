#pragma once

#include "cover/KSFoyerViewBase.h"

#include "toolkit/TKBlurEffect.h"
#include "toolkit/TKControl.h"

#include <memory>
#include <optional>
#include <string>

class KSFoyerModalView;
class KSFoyerStatusTextViewController;
class TKFont;
class TKImage;
class TKImageView;
class TKLabel;
class TKLegibilitySettings;
class TKVisualEffectView;

// How vibrant content draws: the colour it takes, the tint laid over it and
// the compositing filter that blends it with what lies behind.
struct KSFoyerVibrantEffectConfig {
    std::shared_ptr<const TKColor> vibrantColor;
    std::shared_ptr<const TKColor> tintColor;
    std::string filterType;
};

// The cover's vibrant dark effect, which the cards' pill buttons draw with
// (and the date view when it is to be vibrant): content behind it dodges
// into a light fill over the dark blur. Every instance is the same effect.
class KSFoyerModalVisualEffect final : public TKBlurEffect {
public:
    KSFoyerModalVisualEffect() : TKBlurEffect(TKBlurEffectStyle::Dark) {}
    // The toolkit's vibrant dark fill-dodge colour, white at 30 % as tint,
    // the vibrant-dark filter and no filter attributes.
    static KSFoyerVibrantEffectConfig effectConfig();
};

// Hears the taps of a card's buttons.
class KSFoyerModalViewDelegate {
public:
    virtual ~KSFoyerModalViewDelegate() = default;
    virtual void handlePrimaryActionForView(KSFoyerModalView& view) = 0;
    virtual void handleSecondaryActionForView(KSFoyerModalView& view) = 0;
};

// A button with a title over a white pill drawn with an effect; pressing
// fades the pill to half-transparent white over 0.2 s, and releasing brings
// it back.
class KSFoyerModalButton final : public TKControl {
public:
    explicit KSFoyerModalButton(const Rect& frame);
    static std::shared_ptr<KSFoyerModalButton> withEffect(std::shared_ptr<TKBlurEffect> effect);

    std::shared_ptr<TKBlurEffect> visualEffect() const;
    void setVisualEffect(std::shared_ptr<TKBlurEffect> effect);
    const std::shared_ptr<TKVisualEffectView>& effectView() const { return _effectView; }
    const std::shared_ptr<TKView>& pillView() const { return _pillView; }
    const std::shared_ptr<TKLabel>& titleLabel() const { return _titleLabel; }
    std::string title() const;
    void setTitle(const std::string& title);

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

private:
    void _setCornerRadius(double radius);
    // Vibrant content shows as much of the pill as the effect's tint lets through.
    void _updatePillVibrancy();
    void _buttonPressed();
    void _buttonReleased();

    std::shared_ptr<TKVisualEffectView> _effectView;
    std::shared_ptr<TKView> _pillView;
    std::shared_ptr<TKLabel> _titleLabel;
    double _titleInset = 0;
};

// A dark full-screen message over the cover's pages: a title, with an
// optional subtitle, image above the title and up to two buttons, the
// cover's date view at the top when it wants it and the status text at the
// bottom. The title sits a little above the middle; the subtitle and the
// primary button follow it down, the image stands above it, and the
// secondary button rests at the bottom, above the status text. A card
// without a title is laid out not at all (logged). Main thread only.
class KSFoyerModalView : public KSFoyerViewBase {
public:
    // With the date view and the status text shown.
    static std::shared_ptr<KSFoyerModalView> withFrame(const Rect& frame);
    explicit KSFoyerModalView(const Rect& frame);
    ~KSFoyerModalView() override;

    std::shared_ptr<KSFoyerModalViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSFoyerModalViewDelegate>& delegate) { _delegate = delegate; }

    // An absent text (or image) takes its element away.
    std::optional<std::string> titleText() const;
    void setTitleText(const std::optional<std::string>& text);
    std::optional<std::string> subtitleText() const;
    void setSubtitleText(const std::optional<std::string>& text);
    std::optional<std::string> primaryActionButtonText() const;
    void setPrimaryActionButtonText(const std::optional<std::string>& text);
    std::optional<std::string> secondaryActionButtonText() const;
    void setSecondaryActionButtonText(const std::optional<std::string>& text);
    std::shared_ptr<TKImage> image() const;
    void setImage(const std::shared_ptr<TKImage>& image);
    // The status text's override; a text turns the status text on.
    std::optional<std::string> footerText() const;
    void setFooterText(const std::optional<std::string>& text);

    bool showsStatusText() const { return static_cast<bool>(_statusTextViewController); }
    void setShowsStatusText(bool shows);
    bool showsDateView() const { return _showsDateView; }
    void setShowsDateView(bool shows) { _showsDateView = shows; }
    // Kept for whoever asks; the card's own text is always white.
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const {
        return _legibilitySettings;
    }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
        _legibilitySettings = std::move(settings);
    }

    const std::shared_ptr<TKLabel>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<TKLabel>& subtitleLabel() const { return _subtitleLabel; }
    const std::shared_ptr<TKImageView>& imageView() const { return _imageView; }
    const std::shared_ptr<KSFoyerModalButton>& primaryActionButton() const { return _primaryActionButton; }
    const std::shared_ptr<KSFoyerModalButton>& secondaryActionButton() const {
        return _secondaryActionButton;
    }
    const std::shared_ptr<KSFoyerStatusTextViewController>& statusTextViewController() const {
        return _statusTextViewController;
    }

    void layoutSubviews() override;

private:
    static bool _isTablet();
    static std::shared_ptr<const TKFont> _titleFont();
    static std::shared_ptr<const TKFont> _subtitleFont();
    static std::shared_ptr<const TKFont> _primaryActionFont();
    static std::shared_ptr<const TKFont> _secondaryActionFont();
    std::shared_ptr<TKLabel> _makeLabel(std::shared_ptr<const TKFont> font, long lines) const;
    std::shared_ptr<KSFoyerModalButton> _makeButton(bool primary);
    void _buttonTapped(const KSFoyerModalButton& button);
    // The lines the title takes at the width cards give it.
    long _titleLineCount() const;
    double _titleBaselineOffset() const;
    double _bottomAnchorY() const;

    std::weak_ptr<KSFoyerModalViewDelegate> _delegate;
    std::shared_ptr<TKLabel> _titleLabel;
    std::shared_ptr<TKLabel> _subtitleLabel;
    std::shared_ptr<TKImageView> _imageView;
    std::shared_ptr<KSFoyerModalButton> _primaryActionButton;
    std::shared_ptr<KSFoyerModalButton> _secondaryActionButton;
    std::shared_ptr<KSFoyerStatusTextViewController> _statusTextViewController;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    bool _showsDateView = true;
};
