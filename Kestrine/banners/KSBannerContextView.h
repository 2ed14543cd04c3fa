#pragma once

#include "banners/KSVibrantBannerView.h"
#include "kestrineui/KSUIBannerView.h"

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>

class KSBannerViewCallbackManager;
class KSNotificationSeparatorView;
class KSUIBannerContext;
class TKBackdropView;
class TKImage;
class TKImageView;

// The view of one banner: the content its source draws for a banner context,
// on a blurred backdrop, with what every banner shares: an optional
// background image, a grabber at the bottom edge, a hairline above the
// pull-down area, the pull-down view (actions, text input) below the
// content, an optional accessory at the trailing edge and a touch highlight.
// It fades its parts as the banner is pulled down, slides a newer context's
// content in over the shown one, and hands the appearance stages its owner
// announces on to the source of the content it shows, each once, in order.
// Make it with std::make_shared; main thread only.
class KSBannerContextView final : public TKView, public KSUIBannerView, public KSVibrantBannerView {
public:
    static constexpr double kReplaceDuration = 0.375;
    static constexpr double kHighlightFadeDuration = 0.35;
    static constexpr double kPullDownViewFadeDuration = 0.25;

    // The backdrop's private style: the notification style at full graphics
    // quality, the reduced one otherwise.
    static std::shared_ptr<KSBannerContextView> withFrame(const Rect& frame);
    static std::shared_ptr<KSBannerContextView> withFrameBackdropStyle(const Rect& frame, std::int64_t backdropStyle);
    // The parts join the view tree on first use (a constructor cannot hand
    // out the view yet); the factories install them at once.
    explicit KSBannerContextView(const Rect& frame);
    KSBannerContextView(const Rect& frame, std::int64_t backdropStyle);
    ~KSBannerContextView() override;

    // --- Context and content
    std::shared_ptr<KSUIBannerContext> bannerContext() const override { return _context; }
    // The same context again does nothing. The reason (0 none, 1 user,
    // 2 system, 3 source) goes to the outgoing content's source.
    void setBannerContextWithReplaceReason(const std::shared_ptr<KSUIBannerContext>& context, std::int32_t reason);
    const std::shared_ptr<TKView>& contentView() const { return _contentView; }

    bool respondsToSetSecondaryContentView() const override { return true; }
    void setSecondaryContentView(const std::shared_ptr<TKView>& view) override;
    const std::shared_ptr<TKView>& secondaryContentView() const { return _secondaryContentView; }
    const std::shared_ptr<TKView>& accessoryView() const { return _accessoryView; }
    void setAccessoryView(const std::shared_ptr<TKView>& view);
    const std::shared_ptr<TKView>& pullDownView() const { return _pullDownView; }
    void setPullDownView(const std::shared_ptr<TKView>& view);
    void replacePullDownViewWithViewAnimated(const std::shared_ptr<TKView>& view, bool animated);
    double pullDownViewHeight() const { return _pullDownViewHeight; }
    void setPullDownViewHeight(double height);
    double pullDownBottomOverhangHeight() const { return _pullDownBottomOverhangHeight; }
    void setPullDownBottomOverhangHeight(double height) { _pullDownBottomOverhangHeight = height; }
    std::shared_ptr<TKImage> backgroundImage() const;
    void setBackgroundImage(const std::shared_ptr<TKImage>& image);
    void setGrabberVisible(bool visible);
    void setSeparatorVisible(bool visible);
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted);
    bool respondsToShouldBorrowScreen() const override { return true; }
    bool shouldBorrowScreen() const override;
    const std::shared_ptr<TKBackdropView>& backdrop() const { return _backdropView; }
    const std::shared_ptr<TKView>& grabberView() const { return _grabberView; }
    const std::shared_ptr<KSNotificationSeparatorView>& separatorView() const { return _separatorView; }
    const std::shared_ptr<TKView>& pullDownContainerView() const { return _pullDownContainerView; }
    const std::shared_ptr<TKView>& contentContainerView() const { return _contentContainerView; }
    const std::shared_ptr<TKView>& highlightView() const { return _highlightView; }

    // --- Sizes
    // The collapsed height, for the target of the context shown when first
    // asked, and kept from then on.
    double minimumHeight();
    // 0 stands for the current height.
    double maximumHeight() const;
    void setMaximumHeight(double height) { _maximumHeight = height; }
    bool canPullDown();
    bool isPulledDown();
    // 0 collapsed to 1 fully pulled down.
    double percentPulledDown();
    Size sizeThatFits(const Size& size) const override;

    // --- Appearance stages, as the owner announces them.
    void noteWillAppear();
    void noteDidAppear();
    void noteWillDismissWithReason(std::int32_t reason);
    void noteDidDismissWithReason(std::int32_t reason);
    bool isDismissing() const { return _isDismissing; }

    // --- Element colours
    static std::shared_ptr<const TKColor> classDefaultColorForElement(std::int64_t element);
    static std::shared_ptr<const TKColor> defaultGrabberColor();
    static std::shared_ptr<const TKColor> defaultButtonColor();
    static std::shared_ptr<const TKColor> defaultButtonTextColor();
    bool respondsToDefaultColorForElement() const override { return true; }
    std::shared_ptr<const TKColor> defaultColorForElement(std::int64_t element) const override;
    bool respondsToColorForElement() const override { return true; }
    std::shared_ptr<const TKColor> colorForElement(std::int64_t element) const override;
    bool respondsToSetColorForElement() const override { return true; }
    void setColorForElement(const std::shared_ptr<const TKColor>& color, std::int64_t element) override;

    void layoutSubviews() override;
    void willMoveToSuperview(const std::shared_ptr<TKView>& newSuperview) override;

private:
    void _installSubviewsIfNeeded();
    // The bounds, narrowed and centred on a tablet.
    Rect _centeredBounds(const Rect& bounds) const;
    Size _contentSizeThatFits(const Size& size) const;
    void _layoutContentContainer();
    KSVibrantBannerView* _vibrantContent() const;

    std::shared_ptr<TKBackdropView> _backdropView;
    std::shared_ptr<TKImageView> _backgroundImageView;
    std::shared_ptr<TKView> _contentContainerView;
    std::shared_ptr<TKView> _contentView;
    std::shared_ptr<KSUIBannerView> _contentBannerView;
    std::shared_ptr<TKView> _accessoryView;
    std::shared_ptr<TKView> _pullDownView;
    std::shared_ptr<TKView> _pullDownContainerView;
    std::shared_ptr<TKView> _secondaryContentView;
    std::shared_ptr<KSNotificationSeparatorView> _separatorView;
    std::shared_ptr<TKView> _highlightView;
    std::shared_ptr<KSUIBannerContext> _context;
    std::shared_ptr<KSBannerViewCallbackManager> _callbacks;
    std::shared_ptr<KSBannerViewCallbackManager> _wrapperCallbacks;
    bool _isDismissing = false;
    std::shared_ptr<TKView> _grabberView;
    // Set when the grabber is the plain rounded view (vibrant look).
    bool _grabberIsPlainView = false;
    bool _hidesGrabberOnPullDown = true;
    double _minimumHeight = 0;
    struct {
        bool providesDefaultElementColors = false;
        bool supportsElementColors = false;
    } _contentViewFlags;
    bool _highlighted = false;
    double _maximumHeight = 0;
    double _pullDownViewHeight = 0;
    double _pullDownBottomOverhangHeight = 0;
    bool _subviewsInstalled = false;
};
