#pragma once

#include "banners/KSVibrantBannerView.h"

#include "kestrineui/KSUIBannerView.h"
#include "toolkit/TKView.h"

#include <memory>

class KSDefaultBannerTextView;
class KSDefaultBannerViewSource;
class TKImageView;

// The standard content of a banner: the section icon, the texts (title with
// an optional accessory picture, subtitle, message, relative date) and, for
// a bulletin with an attachment, its picture at the trailing edge. Made for a
// context whose item describes itself as a KSDefaultBannerViewSource; texts
// and pictures are read once, at construction. Pulled down, it reveals what
// a privacy setting hid: the hidden message takes the topic's place and the
// attachment fades in. Main thread only.
class KSDefaultBannerView final : public TKView, public KSUIBannerView, public KSVibrantBannerView {
public:
    static constexpr double kIconSize = 20;
    static constexpr double _textInsetX = 31;
    static constexpr double kTextBottomInset = 10;
    static constexpr double kPhoneContentInsetX = 15;
    static constexpr double kTabletAttachmentGap = 20;

    // The context's item must be a KSDefaultBannerViewSource (asserted).
    static std::shared_ptr<KSDefaultBannerView>
    withContext(const std::shared_ptr<KSUIBannerContext>& context);
    // Use withContext: it also builds the subviews.
    explicit KSDefaultBannerView(const std::shared_ptr<KSUIBannerContext>& context);

    std::shared_ptr<KSUIBannerContext> bannerContext() const override { return _context; }

    bool respondsToSetSecondaryContentView() const override { return true; }
    void setSecondaryContentView(const std::shared_ptr<TKView>& view) override;
    bool respondsToSetPercentPulledDown() const override { return true; }
    void setPercentPulledDown(double percent) override;

    // Element 1 (the relevance date): white 0.85; none for the others.
    static std::shared_ptr<const TKColor> defaultColorForElementOfClass(std::int64_t element);
    bool respondsToDefaultColorForElement() const override { return true; }
    std::shared_ptr<const TKColor> defaultColorForElement(std::int64_t element) const override {
        return defaultColorForElementOfClass(element);
    }
    bool respondsToColorForElement() const override { return true; }
    std::shared_ptr<const TKColor> colorForElement(std::int64_t element) const override;
    bool respondsToSetColorForElement() const override { return true; }
    void setColorForElement(const std::shared_ptr<const TKColor>& color, std::int64_t element) override;

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

    const std::shared_ptr<KSDefaultBannerTextView>& textView() const { return _textView; }
    const std::shared_ptr<TKImageView>& iconImageView() const { return _iconImageView; }
    const std::shared_ptr<TKImageView>& attachmentImageView() const { return _attachmentImageView; }
    const std::shared_ptr<TKView>& secondaryContentView() const { return _secondaryContentView; }

    double _secondaryContentInsetY() const { return _secondaryContentView ? 4 : 0; }

private:
    void _init();
    bool _usesVibrantLook() const;
    bool _hasAttachment() const;

    std::shared_ptr<KSUIBannerContext> _context;
    std::shared_ptr<KSDefaultBannerViewSource> _viewSource;
    std::shared_ptr<TKImageView> _iconImageView;
    std::shared_ptr<KSDefaultBannerTextView> _textView;
    std::shared_ptr<TKImageView> _attachmentImageView;
    std::shared_ptr<TKView> _secondaryContentView;

    // Frames for a given bounds.
    Rect _attachmentFrameForBounds(const Rect& bounds) const;
    Rect _contentFrameForBounds(const Rect& bounds) const;
    Rect _iconFrameForBounds(const Rect& bounds) const;
    Rect _textFrameForBounds(const Rect& bounds) const;
    Rect _secondaryContentFrameForBounds(const Rect& bounds) const;
    double _iconInsetY(const Rect& contentFrame) const;
};
