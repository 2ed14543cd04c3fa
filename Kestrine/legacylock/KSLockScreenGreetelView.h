#pragma once

#include "legacylock/KSLockOverlayView.h"

#include <cstdint>
#include <memory>
#include <string>

class KSLockScreenGreetelView;
class KSUIOrvaneLogoView;
class TKControl;
class TKLabel;

// Told when the setup overlay's look changes.
class KSLockScreenGreetelViewDelegate : public KSUILockOverlayViewDelegate {
public:
    virtual void greetelViewDidChangeToStyle(KSLockScreenGreetelView& view, std::uint64_t style) = 0;
};

// The older lock screen's setup overlay: a large greeting in the middle,
// an information button in the lower right corner and, while the device
// still shows its starting picture, a copy of that picture instead. White
// (overlay style 4) while it greets; with the white logo on black (style
// 3) while the copy shows. While the regulatory information shows, the
// greeting is hidden. Main thread only.
class KSLockScreenGreetelView final : public KSLockOverlayView {
public:
    enum ViewState : std::int32_t { BootLogo = 0, Greeting = 1, BetweenGreetings = 2 };
    static constexpr std::int64_t kWhiteLogoStyle = 3;
    static constexpr std::int64_t kGreetingStyle = 4;

    static std::shared_ptr<KSLockScreenGreetelView> withFrameUseWhiteLogo(const Rect& frame, bool useWhiteLogo);
    // Use withFrameUseWhiteLogo, which also puts the subviews in.
    KSLockScreenGreetelView(const Rect& frame, bool useWhiteLogo);

    const std::shared_ptr<TKLabel>& titleLabel() const { return _titleLabel; }
    const std::string& titleLanguage() const { return _titleLanguage; }
    void setTitleString(const std::string& title);
    void setTitleLanguage(const std::string& language);
    const std::shared_ptr<KSUIOrvaneLogoView>& logoView() const { return _logoView; }
    const std::shared_ptr<TKControl>& infoButton() const { return _infoButton; }
    const std::shared_ptr<TKView>& regulatoryInfoView() const { return _regulatoryInfoView; }
    void setRegulatoryInfoView(std::shared_ptr<TKView> view);

    std::int32_t viewState() const { return _viewState; }
    void setViewState(std::int32_t state);
    bool isFakeLogoHidden() const { return _viewState != BootLogo; }
    // Tells the delegate when it changes.
    void setStyle(std::int64_t style);

    // Held weakly; also the overlay view's delegate.
    void setGreetelDelegate(const std::shared_ptr<KSLockScreenGreetelViewDelegate>& delegate);

    void layoutSubviews() override;

private:
    static bool _isTablet();
    void _toggleViewState();

    std::shared_ptr<TKLabel> _titleLabel;
    std::string _titleLanguage;
    std::shared_ptr<KSUIOrvaneLogoView> _logoView;
    bool _usesWhiteLogo;
    std::int32_t _viewState = BootLogo;
    std::weak_ptr<KSLockScreenGreetelViewDelegate> _greetelDelegate;
    std::shared_ptr<TKControl> _infoButton;
    std::shared_ptr<TKView> _regulatoryInfoView;
};
