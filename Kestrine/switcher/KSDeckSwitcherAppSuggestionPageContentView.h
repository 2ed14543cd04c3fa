#pragma once

#include "switcher/KSSwitcherWallpaperPageContentView.h"

#include <memory>
#include <optional>
#include <string>

class KSAppView;
class KSBestAppSuggestion;
class KSDisplayItem;
class KSOrientationTransformWrapperView;
class KSZoomableCrossfadeView;
class TKImageView;
class TKLabel;

// A suggested application shown as a card of the switcher: a tinted picture
// of why it is suggested (the kind of device it was handed over from, the
// headphones or car connected, the first wake, a place), a line that says
// why, and the application's name, on white. When the switcher is dismissed
// into the card, the card crossfades into the application's still picture.
// Main thread only.
class KSDeckSwitcherAppSuggestionPageContentView final : public KSSwitcherWallpaperPageContentView {
public:
    // Made this way, with its picture and lines.
    static std::shared_ptr<KSDeckSwitcherAppSuggestionPageContentView>
    withFrameDisplayItemSuggestedApp(const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem,
                                     const std::shared_ptr<const KSBestAppSuggestion>& suggestedApp);
    KSDeckSwitcherAppSuggestionPageContentView(const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem);

    // The rules of the card's content, for a suggestion.
    static std::string imageNameForSuggestion(const KSBestAppSuggestion& suggestion);
    static std::optional<std::string> topStringForSuggestion(const KSBestAppSuggestion& suggestion);
    static std::optional<std::string> bottomStringForSuggestion(const KSBestAppSuggestion& suggestion);

    const std::shared_ptr<const KSDisplayItem>& displayItem() const { return _displayItem; }
    const std::shared_ptr<TKImageView>& imageView() const { return _imageView; }
    const std::shared_ptr<TKLabel>& topLabel() const { return _topLabel; }
    const std::shared_ptr<TKLabel>& bottomLabel() const { return _bottomLabel; }
    const std::shared_ptr<KSAppView>& zoomUpAppView() const { return _zoomUpAppView; }
    const std::shared_ptr<KSZoomableCrossfadeView>& zoomUpCrossfadeView() const { return _zoomUpCrossfadeView; }

    void layoutSubviews() override;
    // Into this card: the crossfade into the application.
    void viewDismissing(const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    void invalidate() override;

private:
    void _configureImageAndLabelsForSuggestion(const KSBestAppSuggestion& suggestion);
    void _layoutImageAndLabels();

    const std::shared_ptr<const KSDisplayItem> _displayItem;
    std::shared_ptr<TKView> _contentView;
    std::shared_ptr<TKImageView> _imageView;
    Size _imageSize;
    std::shared_ptr<TKLabel> _topLabel;
    std::shared_ptr<TKLabel> _bottomLabel;
    std::shared_ptr<KSAppView> _zoomUpAppView;
    std::shared_ptr<KSOrientationTransformWrapperView> _appViewLayoutWrapper;
    std::shared_ptr<KSZoomableCrossfadeView> _zoomUpCrossfadeView;
};
