#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>
#include <string>

class KSAppSwitcherSettings;
class KSBestAppSuggestion;
class KSSlideUpAppGrabberView;
class KSSwitcherAppSuggestionBottomBannerView;
class KSWallpaperEffectView;
class TKBackdropView;
class TKLabel;

class KSSwitcherAppSuggestionBottomBannerViewDelegate {
public:
    virtual ~KSSwitcherAppSuggestionBottomBannerViewDelegate() = default;
    virtual void touchesBeganInBottomBannerView(KSSwitcherAppSuggestionBottomBannerView& banner) = 0;
};

// The rounded banner at the foot of the switcher that offers the suggested
// application: its icon, its name and why it is suggested. It reaches below
// the screen so that its lower corners never show. At rest it sits on a
// cheap copy of the wallpaper; a touch gives it the live blur.
class KSSwitcherAppSuggestionBottomBannerView final : public TKView {
public:
    enum Style : std::uint64_t { SingleLine = 0, TwoLines = 1 };
    static constexpr double kExtraBottomLayoutMargin = 11.5;
    static constexpr double kSpaceFromLeftEdge = 7;

    static std::shared_ptr<KSSwitcherAppSuggestionBottomBannerView>
    withFrame(const Rect& frame, std::shared_ptr<const KSBestAppSuggestion> suggestion, Style style);
    KSSwitcherAppSuggestionBottomBannerView(const Rect& frame, std::shared_ptr<const KSBestAppSuggestion> suggestion,
                                            Style style);

    static double extraBottomLayoutMargin() { return kExtraBottomLayoutMargin; }
    static double heightForStyle(Style style) { return style == SingleLine ? 32 : 43; }
    // The text of each label for a suggestion in a style.
    static std::string appTitleForSuggestion(const KSBestAppSuggestion& suggestion);
    static std::string descriptionStringForSuggestion(const KSBestAppSuggestion& suggestion, Style style);

    const std::shared_ptr<const KSBestAppSuggestion>& representedAppSuggestion() const { return _suggestion; }
    Style style() const { return _style; }
    bool usesFakeBlur() const { return _usesFakeBlur; }
    void setUsesFakeBlur(bool fake);
    void setDelegate(const std::shared_ptr<KSSwitcherAppSuggestionBottomBannerViewDelegate>& delegate) {
        _delegate = delegate;
    }

    const std::shared_ptr<TKView>& contentView() const { return _contentView; }
    const std::shared_ptr<TKLabel>& appLabel() const { return _appLabel; }
    const std::shared_ptr<TKLabel>& descriptionLabel() const { return _descriptionLabel; }
    const std::shared_ptr<KSSlideUpAppGrabberView>& iconView() const { return _iconView; }
    const std::shared_ptr<KSWallpaperEffectView>& fakeWallpaperView() const { return _fakeWallpaperView; }
    const std::shared_ptr<TKBackdropView>& blurWallpaperView() const { return _blurWallpaperView; }

    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void layoutSubviews() override;

private:
    void _install();
    void _configureWallpaperView();
    void _configureIconBackgroundView();

    const std::shared_ptr<const KSBestAppSuggestion> _suggestion;
    std::shared_ptr<KSWallpaperEffectView> _fakeWallpaperView;
    std::shared_ptr<TKBackdropView> _blurWallpaperView;
    std::shared_ptr<KSAppSwitcherSettings> _settings;
    std::shared_ptr<TKView> _contentView;
    std::shared_ptr<TKLabel> _appLabel;
    std::shared_ptr<TKLabel> _descriptionLabel;
    std::shared_ptr<KSSlideUpAppGrabberView> _iconView;
    bool _usesFakeBlur = true;
    std::weak_ptr<KSSwitcherAppSuggestionBottomBannerViewDelegate> _delegate;
    const Style _style;
};
