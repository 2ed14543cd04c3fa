#pragma once

#include "kestrinefoundation/KSFLegibilitySettingsProvider.h"
#include "kestrinefoundation/KSFWallpaperBackdropParameters.h"
#include "kestrinefoundation/KSFWallpaperVariant.h"
#include "toolkit/TKView.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

class KSFWallpaperConfiguration;
class KSFWallpaperView;
class SWUIAnimationFactory;
class TKColor;
class TKImage;
class TKImageView;

// Blurred copies of a wallpaper are made from the picture over black at a
// quarter of its resolution on each side (each pixel the mean of 4 x 4 of its
// own) and shown scaled up: a blur leaves no detail that the full resolution
// would show, and a quarter costs a sixteenth.
inline constexpr int KSFWallpaperBlurReduction = 4;

// Contrast that cannot be given (a view without a picture).
constexpr double KSFWallpaperViewUnknownContrast = -1;

// Told by a wallpaper view about changes its owner must follow.
class KSFWallpaperViewInternalObserver {
public:
    virtual ~KSFWallpaperViewInternalObserver() = default;
    virtual void wallpaperViewDidInvalidateBlurs(KSFWallpaperView&) {}
    virtual void wallpaperViewDidInvalidateGeometry(KSFWallpaperView&) {}
    virtual void wallpaperViewDidChangeZoomFactor(KSFWallpaperView&, double) {}
    virtual void wallpaperViewDidChangeWantsRasterization(KSFWallpaperView&) {}
};

// Shows one wallpaper for a variant (or for both, when its contents are
// shared across variants), and answers what content drawn over it needs:
// legibility settings, average colours and contrast. Kinds of wallpaper are
// subclasses. Main thread only.
class KSFWallpaperView : public TKView, public KSFLegibilitySettingsProvider {
public:
    KSFWallpaperView(const Rect& frame, std::int64_t variant);

    std::int64_t variant() const { return _variant; }
    // `forced` applies the variant even when it is the current one.
    void setVariantWithAnimationFactoryForced(std::int64_t variant,
                                              const std::shared_ptr<const SWUIAnimationFactory>& factory, bool forced);
    void setVariantWithAnimationFactory(std::int64_t variant,
                                        const std::shared_ptr<const SWUIAnimationFactory>& factory) {
        setVariantWithAnimationFactoryForced(variant, factory, false);
    }

    void setDelegate(const std::weak_ptr<KSFLegibilitySettingsProviderDelegate>& delegate) override {
        _delegate = delegate;
    }
    void setInternalObserver(const std::weak_ptr<KSFWallpaperViewInternalObserver>& observer) {
        _internalObserver = observer;
    }

    // True when this view already shows `configuration` for `variant`.
    virtual bool isDisplayingWallpaperWithConfigurationForVariant(const KSFWallpaperConfiguration& configuration,
                                                                  std::int64_t variant) const = 0;

    virtual void prepareToAppear() {}
    virtual void prepareToDisappear() {}
    // The screen has gone dark: a picture the view can decode again from its
    // data is let go, and decoded again when next drawn or read.
    virtual void letPictureGoWhileScreenIsDark() {}
    // The view is done: it tells nobody anything any more.
    virtual void invalidate();

    // Set by the owner for the length of a rotation of the window it lies in.
    bool isRotating() const { return _rotating; }
    void setRotating(bool rotating) { _rotating = rotating; }
    // A kind of wallpaper that must be laid out before its container turns.
    virtual bool needsImmediateLayoutBeforeRotation() const { return false; }

    // --- Settings its owner applies.
    double parallaxFactor() const { return _parallaxFactor; }
    void setParallaxFactor(double factor) { _parallaxFactor = factor; }
    bool isParallaxEnabled() const { return _parallaxEnabled; }
    void setParallaxEnabled(bool enabled) { _parallaxEnabled = enabled; }
    const std::string& wallpaperName() const { return _wallpaperName; }
    void setWallpaperName(std::string name) { _wallpaperName = std::move(name); }
    bool sharesContentsAcrossVariants() const { return _sharesContentsAcrossVariants; }
    void setSharesContentsAcrossVariants(bool shares) { _sharesContentsAcrossVariants = shares; }
    KSFWallpaperLocations variantsThatDarkenContentsToEnsureLegibility() const { return _variantsThatDarken; }
    void setVariantsThatDarkenContentsToEnsureLegibility(KSFWallpaperLocations locations) {
        _variantsThatDarken = locations;
    }
    // While set, blurred copies are kept once made; otherwise each is made
    // on demand and dropped.
    bool generatesBlurredImages() const { return _generatesBlurredImages; }
    void setGeneratesBlurredImages(bool generates);
    bool isContinuousColorSamplingEnabled() const { return _continuousColorSamplingEnabled; }
    void setContinuousColorSamplingEnabled(bool enabled) { _continuousColorSamplingEnabled = enabled; }
    bool isWallpaperAnimationEnabled() const { return _wallpaperAnimationEnabled; }
    void setWallpaperAnimationEnabled(bool enabled) { _wallpaperAnimationEnabled = enabled; }

    // The zoom about the centre; the internal observer hears of a change.
    double zoomFactor() const { return _zoomFactor; }
    void setZoomFactorWithAnimationFactory(double factor, const std::shared_ptr<const SWUIAnimationFactory>& factory);
    // The part of the picture shown, in unit coordinates of the picture.
    virtual Rect contentsRect() const = 0;
    virtual void setContentsRect(const Rect& rect) = 0;
    // True when the picture reaches beyond what the view shows.
    virtual bool hasContentOutsideVisibleBounds() const = 0;
    virtual bool wantsRasterization() const { return false; }
    // The scale from the picture's points to the view's.
    virtual double contentScaleFactor() const { return 1; }

    // --- Answers about the picture.
    // The legibility style of the picture (dark content over a light one,
    // light content over a dark one); the content takes the style's own colour.
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const override;
    // The average colour of the whole picture as the view shows it; none without one.
    // Kept until the legibility is looked at again.
    std::shared_ptr<const TKColor> averageColor() const;
    // The average colour of `rect` (the view's coordinates) widened by
    // `radius`; none when the rectangle misses the picture.
    virtual std::shared_ptr<const TKColor> averageColorInRectWithSmudgeRadius(const Rect& rect, double radius) const = 0;
    // How far the picture's brightness spreads, 0 (flat) to 1.
    virtual double contrast() const = 0;
    virtual double contrastInRect(const Rect& rect) const = 0;
    // The contrast in `rect`; within and between fill in the mean contrast
    // inside each quarter of it and the spread of the quarters' averages.
    virtual double contrastInRectContrastWithinBoxesContrastBetweenBoxes(const Rect& rect, double* within,
                                                                         double* between) const = 0;
    // The picture as shown, without blur.
    virtual std::shared_ptr<TKImage> snapshotImage() const = 0;
    // The picture blurred as the plain blur backdrop shows it; none without a picture.
    std::shared_ptr<TKImage> blurredImage();
    // The picture as a backdrop of `parameters` shows it: blurred, and with
    // the backdrop's wash and colour tint over it when `includeTint`.
    std::shared_ptr<TKImage> imageForBackdropParametersIncludeTint(const KSFWallpaperBackdropParameters& parameters,
                                                                   bool includeTint);

protected:
    // Computes the legibility settings again and tells the delegate when they changed.
    void _noteLegibilitySettingsMayHaveChanged();
    virtual std::shared_ptr<const TKLegibilitySettings> _computeLegibilitySettings() const = 0;
    virtual void _applyZoomFactor(double factor) = 0;
    std::shared_ptr<TKImage> _blurredImageWithOutput(const KSFBackdropOutputSettings& output, bool includeTint);
    // What every blurred copy of `picture` is made from (KSFWallpaperBlurReduction).
    std::shared_ptr<const TKImage> _blurBaseOfPicture(const std::shared_ptr<TKImage>& picture);
    // The screen has gone dark: the blurred copies kept stay, the base they
    // were made from is let go (made again from the picture for a new copy).
    void _letBlurBaseGo();
    std::shared_ptr<KSFWallpaperViewInternalObserver> _lockedInternalObserver() const {
        return _internalObserver.lock();
    }

private:
    friend class KSFWallpaperViewTestApi;
    std::int64_t _variant;
    std::weak_ptr<KSFLegibilitySettingsProviderDelegate> _delegate;
    std::weak_ptr<KSFWallpaperViewInternalObserver> _internalObserver;
    mutable std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    mutable std::shared_ptr<const TKColor> _averageColor;
    double _parallaxFactor = 0;
    bool _parallaxEnabled = false;
    bool _rotating = false;
    std::string _wallpaperName;
    bool _sharesContentsAcrossVariants = false;
    KSFWallpaperLocations _variantsThatDarken = 0;
    bool _generatesBlurredImages = false;
    // Blurred copies by blur radius, wash level and alpha, and tint alpha.
    std::map<std::tuple<double, double, double, double>, std::shared_ptr<TKImage>> _blurredImages;
    // Kept with the blurred copies, for the picture it was made of.
    std::shared_ptr<const TKImage> _blurBase;
    std::weak_ptr<TKImage> _blurBasePicture;
    bool _continuousColorSamplingEnabled = true;
    bool _wallpaperAnimationEnabled = true;
    double _zoomFactor = 1;
};

// A still picture filling the view (aspect fill).
class KSFStaticWallpaperView final : public KSFWallpaperView {
public:
    // `cacheGroup` names the image cache group (kept for diagnostics); option
    // bits 1 (decode at once), 4 (shared contents) and 8 (low-memory device,
    // no pre-rendered copies) tune the picture's storage.
    static std::shared_ptr<KSFStaticWallpaperView> withFrameWallpaperImageCacheGroupVariantOptions(
        const Rect& frame, std::shared_ptr<TKImage> wallpaperImage, std::string cacheGroup, std::int64_t variant,
        std::uint64_t options);
    // Made through the factory, which puts the picture in.
    KSFStaticWallpaperView(const Rect& frame, std::shared_ptr<TKImage> wallpaperImage, std::string cacheGroup,
                           std::int64_t variant, std::uint64_t options);

    const std::shared_ptr<TKImage>& wallpaperImage() const { return _wallpaperImage; }
    std::uint64_t options() const { return _options; }

    bool isDisplayingWallpaperWithConfigurationForVariant(const KSFWallpaperConfiguration& configuration,
                                                          std::int64_t variant) const override;
    Rect contentsRect() const override;
    void setContentsRect(const Rect& rect) override;
    bool hasContentOutsideVisibleBounds() const override;
    bool wantsRasterization() const override { return true; }

    std::shared_ptr<const TKColor> averageColorInRectWithSmudgeRadius(const Rect& rect, double radius) const override;
    double contrast() const override;
    double contrastInRect(const Rect& rect) const override;
    double contrastInRectContrastWithinBoxesContrastBetweenBoxes(const Rect& rect, double* within,
                                                                 double* between) const override;
    std::shared_ptr<TKImage> snapshotImage() const override;

    // Hidden, the view lets go of its picture's decoded pixels (a purgeable
    // picture is decoded again when next drawn or read).
    void prepareToDisappear() override;
    void letPictureGoWhileScreenIsDark() override;
    void layoutSubviews() override;
    std::string description() const override;

protected:
    std::shared_ptr<const TKLegibilitySettings> _computeLegibilitySettings() const override;
    void _applyZoomFactor(double factor) override;

private:
    struct Statistics {
        double meanRed = 0, meanGreen = 0, meanBlue = 0;
        double meanLuminance = 0, luminanceDeviation = 0;
        long count = 0;
    };
    // The picture's pixels under `rect` (view coordinates), clipped to the picture.
    Statistics _statisticsInRect(const Rect& rect) const;
    // Where the picture's pixel grid lies in the view's coordinates.
    Rect _pictureFrame() const;
    // Once this turn of the main run loop is over, the picture's pixels are
    // let go if the view is still hidden: what reads them in this turn
    // (statistics, blurs) decodes them once.
    void _letPictureGoWhileHidden() const;

    std::shared_ptr<TKImage> _wallpaperImage;
    std::string _cacheGroup;
    std::uint64_t _options;
    std::shared_ptr<TKImageView> _imageView;
    mutable bool _pictureLetGoPending = false;
    // The statistics last read, with the rectangle and the picture's frame
    // they were read for (the picture itself never changes).
    struct ReadStatistics {
        Rect rect;
        Rect picture;
        Statistics statistics;
    };
    mutable std::optional<ReadStatistics> _lastStatistics;
};
