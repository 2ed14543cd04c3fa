#pragma once

#include "toolkit/TKView.h"
#include "wallpaper/KSWallpaperObserver.h"

#include <cstdint>
#include <memory>

class KSDockIconListView;
class KSHighlightView;
class KSWallpaperEffectView;
class TKImage;
class TKImageView;
class TKLegibilitySettings;

// The platter under the dock's icons: the dock list, a thin highlight along
// the inner edge, and a background of the blurred home-screen wallpaper that
// reaches 30 points past the dock toward the screen edge, so the dock can
// slide without showing a gap.
class KSDockView : public TKView, public KSWallpaperObserver {
public:
    // Rectangle edges the dock can stand at.
    static constexpr std::uint64_t kEdgeTop = 1;
    static constexpr std::uint64_t kEdgeLeft = 2;
    static constexpr std::uint64_t kEdgeBottom = 4;
    static constexpr std::uint64_t kEdgeRight = 8;
    // How far the background reaches past the dock.
    static constexpr double kBackgroundOverhang = 30;

    // A dock made for a snapshot or preview shows a still crop of the blurred
    // wallpaper; any other dock the live blurred wallpaper.
    static std::shared_ptr<KSDockView> withDockListViewForSnapshot(std::shared_ptr<KSDockIconListView> dockListView,
                                                                  bool forSnapshot);
    ~KSDockView() override;

    static double defaultHeight();

    const std::shared_ptr<KSDockIconListView>& dockListView() const { return _iconListView; }
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    std::uint64_t dockEdge() const { return _dockEdge; }
    void setDockEdge(std::uint64_t edge);

    void layoutSubviews() override;
    // The alpha of the highlight and of the background.
    void setBackgroundAlpha(double alpha);
    void wallpaperDidChangeForVariant(std::int64_t variant) override;

    // For the owner and tests: the parts of the platter.
    const std::shared_ptr<KSHighlightView>& highlightView() const { return _highlightView; }
    // The view the wallpaper shows through: the live effect view or the still image.
    std::shared_ptr<TKView> backgroundView() const;
    // With reduce transparency a flat light view stands in for the background.
    const std::shared_ptr<TKView>& flatBackgroundView() const { return _flatBackgroundView; }
    void _backgroundContrastDidChange();

    explicit KSDockView(std::shared_ptr<KSDockIconListView> dockListView, bool forSnapshot);

private:
    void _setUp();

    std::shared_ptr<KSDockIconListView> _iconListView;
    std::shared_ptr<KSHighlightView> _highlightView;
    std::shared_ptr<KSWallpaperEffectView> _backgroundView;
    std::shared_ptr<TKImageView> _backgroundImageView;
    std::shared_ptr<TKView> _flatBackgroundView;
    bool _forSnapshot;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::uint64_t _dockEdge = kEdgeBottom;

    std::shared_ptr<TKImage> _updatedBackgroundImage() const;
};
