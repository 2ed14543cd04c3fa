#pragma once

#include "scenes/KSAppView.h"
#include "switcher/KSSwitcherWallpaperPageContentView.h"

#include <memory>
#include <string>

class KSBestAppSuggestion;
class KSOrientationTransformWrapperView;

// The page of a suggested application that slides up over the switcher from
// its suggestion banner: a still picture of the application's scene, made in
// the orientation the application would open in (the owner's rotation lock,
// or the display's) and turned into the page's, over the application's own
// wallpaper style. An application that is not installed (the voice
// assistant's, say) shows the dark tinted wallpaper only. Main thread only.
class KSSwitcherAppSuggestionSlideUpView final : public KSSwitcherWallpaperPageContentView,
                                                 public KSAppViewHostRequester {
public:
    static constexpr const char* kHostRequesterIdentifier = "KSAppSwitcherAppSuggestionSlideUpViewHostRequester";
    static constexpr std::int64_t kHostRequesterPriority = 2;
    // The wallpaper style "DarkTintedBlur".
    static constexpr KSWallpaperStyle kNotInstalledWallpaperStyle = 14;

    // Made this way, with its content.
    static std::shared_ptr<KSSwitcherAppSuggestionSlideUpView>
    withFrameAppSuggestion(const Rect& frame, std::shared_ptr<const KSBestAppSuggestion> appSuggestion);
    KSSwitcherAppSuggestionSlideUpView(const Rect& frame, std::shared_ptr<const KSBestAppSuggestion> appSuggestion);

    const std::shared_ptr<const KSBestAppSuggestion>& appSuggestion() const { return _appSuggestion; }
    const std::shared_ptr<KSAppView>& appView() const { return _appView; }
    TKInterfaceOrientation resultingOrientation() const { return _resultingOrientation; }

    void setOrientation(TKInterfaceOrientation orientation) override;
    void layoutSubviews() override;
    void invalidate() override;

    std::string appViewRequesterIdentifier(const KSAppView&) const override { return kHostRequesterIdentifier; }
    std::int64_t appViewRequesterPriority(const KSAppView&) const override { return kHostRequesterPriority; }

private:
    void _configureContentView();

    const std::shared_ptr<const KSBestAppSuggestion> _appSuggestion;
    std::shared_ptr<KSAppView> _appView;
    std::shared_ptr<KSOrientationTransformWrapperView> _appViewLayoutWrapper;
    TKInterfaceOrientation _resultingOrientation = TKInterfaceOrientation::Unknown;
};
