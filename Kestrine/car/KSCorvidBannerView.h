#pragma once

#include "car/KSCorvidBannerItem.h"

#include "base/KSNotificationDateLabel.h"
#include "kestrineui/KSUIBannerView.h"

#include "foundation/Date.h"
#include "toolkit/TKView.h"

#include <memory>
#include <optional>

class KSCorvidSessionConfiguring;
class KSRelativeDateLabel;
class KSUIBannerContext;
class TKButton;
class TKFont;
class TKImage;
class TKImageView;
class TKLabel;

// The content of a car banner: the glyph or the application's icon, the
// title (and subtitle), the time of the notification after the title, and
// at the trailing edge the button of the default action (OK to put it away,
// a chevron to open it or hand it to the voice assistant). Texts are white at
// night and black by day. It follows its item's changes. Make it with make();
// main thread only.
class KSCorvidBannerView final : public TKView,
                                 public KSUIBannerView,
                                 public KSCorvidBannerItemObserver,
                                 public KSDateLabelDelegate {
public:
    static constexpr double kHeight = 61;
    static constexpr double kButtonSpacing = 16;
    static constexpr double kGlyphSize = 29;
    static constexpr double kGlyphInset = 16;
    static constexpr double kTextSpacing = 10;
    static constexpr double kDateSpacing = 6;
    static constexpr double kTitleBaseline = 29;
    static constexpr double kSubTitleBaseline = 44;

    // The context's item must be a car banner item.
    static std::shared_ptr<KSCorvidBannerView> make(std::shared_ptr<KSCorvidSessionConfiguring> configuration,
                                                    std::shared_ptr<KSUIBannerContext> context);
    KSCorvidBannerView(std::shared_ptr<KSCorvidSessionConfiguring> configuration,
                       std::shared_ptr<KSUIBannerContext> context);
    ~KSCorvidBannerView() override;

    // The car's alert glyph, a white copy of it at night.
    static std::shared_ptr<TKImage> glyphImage(bool night);

    std::shared_ptr<KSUIBannerContext> bannerContext() const override { return _context; }
    bool respondsToShouldBorrowScreen() const override { return true; }
    bool shouldBorrowScreen() const override { return true; }
    bool canBecomeFirstResponder() const override { return true; }
    Size sizeThatFits(const Size& size) const override { return Size{size.width, kHeight}; }

    void corvidBannerItemDidReloadDisplayProperties(KSCorvidBannerItem& item) override;
    void dateLabelDidChange(TKLabel&) override { setNeedsLayout(); }
    void layoutSubviews() override;

    const std::shared_ptr<TKImageView>& categoryImageView() const { return _categoryImageView; }
    const std::shared_ptr<TKLabel>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<TKLabel>& subTitleLabel() const { return _subTitleLabel; }
    const std::shared_ptr<TKButton>& okButton() const { return _okButton; }
    const std::shared_ptr<TKButton>& actionButton() const { return _actionButton; }
    const std::shared_ptr<KSRelativeDateLabel>& relevanceDateLabel() const { return _relevanceDateLabel; }

private:
    void _build();
    void _refresh();
    std::shared_ptr<const TKFont> _titleFont() const;
    void _setRelevanceDate(std::optional<Date> date);

    std::shared_ptr<KSCorvidSessionConfiguring> _configuration;
    std::shared_ptr<KSUIBannerContext> _context;
    std::shared_ptr<KSCorvidBannerItem> _bannerItem;
    std::shared_ptr<TKImageView> _categoryImageView;
    std::shared_ptr<TKLabel> _titleLabel;
    double _titleAscender = 0;
    std::shared_ptr<TKLabel> _subTitleLabel;
    double _subTitleAscender = 0;
    std::shared_ptr<TKButton> _okButton;
    std::shared_ptr<TKButton> _actionButton;
    EdgeInsets _contentInsets;
    std::shared_ptr<KSRelativeDateLabel> _relevanceDateLabel;
};
