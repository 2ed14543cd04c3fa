#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <set>
#include <string>

class TKBackdropView;
class TKFont;
class TKGlintyStringView;
class TKLabel;
class TKColor;
class TKLegibilitySettings;
class TKVibrantSettings;

// What a glint-string view tells its delegate about its animations. Every
// method is optional.
class TKGlintyStringViewDelegate {
public:
    virtual ~TKGlintyStringViewDelegate() = default;
    virtual void glintyFadeInAnimationDidStop() {}
    virtual void glintyFadeOutAnimationDidStop() {}
    virtual void glintyAnimationDidStart() {}
    virtual void glintyAnimationDidStop() {}
};

// One line of text with an optional chevron before it and a light that
// sweeps along it while animating, over a soft blur that keeps it readable.
// The text fades in and out as a whole; the blur behind it has an alpha of
// its own and hides while any requester asks.
//
// Drawing: without vibrant settings that blend, or with a custom background
// colour, the background colour and background view show behind the text,
// which is drawn in its legibility settings' content colour (white when they
// have none) and the chevron with it. With vibrant settings that blend, the
// text is drawn vibrantly (TKVibrantLayer): it shows the background colour
// and view, seen only through its letters, blended as the settings say; and
// the chevron is drawn in what that blend makes of the chevron background
// colour. Main thread only.
class TKGlintyStringView : public TKView {
public:
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kChevronWidth = 14;
    static constexpr double kChevronSpacing = 8;

    static std::shared_ptr<TKGlintyStringView> withTextAndFont(const std::string& text,
                                                               std::shared_ptr<const TKFont> font);
    // Use withTextAndFont, which also puts the text and blur into the view.
    TKGlintyStringView(const std::string& text, std::shared_ptr<const TKFont> font);

    // Held weakly.
    std::shared_ptr<TKGlintyStringViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<TKGlintyStringViewDelegate>& delegate) { _delegate = delegate; }

    std::string text() const;
    void setText(const std::string& text);
    const std::string& textLanguage() const { return _textLanguage; }
    void setTextLanguage(const std::string& language) { _textLanguage = language; }
    std::shared_ptr<const TKFont> font() const;
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    // Lays the label out again for the current text and chevron.
    void updateText();

    // 1 a chevron before the text, 0 none.
    long chevronStyle() const { return _chevronStyle; }
    void setChevronStyle(long style);
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted);

    Size sizeThatFits(const Size& size) const override;
    // From the bottom of a view of `size` up to the text's baseline.
    double baselineOffsetFromBottomWithSize(const Size& size) const;
    Rect labelFrame() const;
    Rect chevronFrame() const;

    double blurAlpha() const { return _blurAlpha; }
    void setBlurAlpha(double alpha);
    void setBlurHiddenForRequester(bool hidden, const std::string& requester);
    bool isBlurHidden() const { return !_blurHiddenRequesters.empty(); }

    // Alpha 1 or 0 at once; fading takes kFadeDuration and then tells the delegate.
    void show();
    void hide();
    void fadeIn();
    void fadeOut();

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return _animating; }

    // A view drawn behind the text, over the blur, with the background colour
    // under it (see Drawing above). The background colour is drawn by the
    // view that holds the text: this view's own layer stays clear.
    const std::shared_ptr<TKView>& backgroundView() const { return _backgroundView; }
    void setBackgroundView(std::shared_ptr<TKView> view);
    std::shared_ptr<const TKColor> backgroundColor() const;
    void setBackgroundColor(std::shared_ptr<const TKColor> color) override;
    bool usesCustomBackgroundColor() const { return _usesCustomBackgroundColor; }
    void setUsesCustomBackgroundColor(bool uses);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    // How the text is tinted from the picture behind it, and the colour
    // behind the chevron.
    const std::shared_ptr<const TKVibrantSettings>& vibrantSettings() const { return _vibrantSettings; }
    void setVibrantSettings(std::shared_ptr<const TKVibrantSettings> settings);
    const std::shared_ptr<const TKColor>& chevronBackgroundColor() const { return _chevronBackgroundColor; }
    void setChevronBackgroundColor(std::shared_ptr<const TKColor> color);
    // The colour the chevron is drawn in now.
    std::shared_ptr<const TKColor> chevronColor() const;

    void layoutSubviews() override;

private:
    class ChevronView;
    class TextView;

    // Whether the text is drawn vibrantly now.
    bool _drawsVibrantly() const;
    // Hands the vibrant settings to the text's layer and colours the chevron.
    void _updateVibrancy();

    std::weak_ptr<TKGlintyStringViewDelegate> _delegate;
    std::shared_ptr<TKLabel> _label;
    // The picture under the text, blurred and a little darkened.
    std::shared_ptr<TKBackdropView> _blurView;
    // Holds the background view and the text, over the background colour.
    std::shared_ptr<TextView> _textView;
    std::shared_ptr<ChevronView> _chevronView;
    std::shared_ptr<TKView> _backgroundView;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::shared_ptr<const TKVibrantSettings> _vibrantSettings;
    std::shared_ptr<const TKColor> _chevronBackgroundColor;
    std::string _textLanguage;
    std::set<std::string> _blurHiddenRequesters;
    long _chevronStyle = 1;
    bool _highlighted = false;
    double _blurAlpha = 1;
    bool _animating = false;
    bool _usesCustomBackgroundColor = false;
};
