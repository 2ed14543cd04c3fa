#pragma once

#include "car/KSCollectionViewCell.h"
#include "kestrineui/KSUIBannerView.h"

#include "toolkit/TKBackdropViewSettings.h"

#include <cstdint>
#include <memory>

class KSBannerContextView;
class KSCorvidSessionConfiguring;
class KSUIBannerContext;
class TKImageView;

// The cell of the car banner presenter: a soft drop shadow and, over it, the
// shell's banner context view on a blurred backdrop (dark at night, light by
// day) with the pill's rounded corners; the context view asks the banner's
// source for the car banner view. The appearance stages its owner announces
// go to the context view. Main thread only.
class KSCorvidBannerCell final : public KSCollectionViewCell, public KSUIBannerView {
public:
    static constexpr const char* kReuseIdentifier = "notificationBannerCell";
    static constexpr double kShadowInset = 4;
    static constexpr double kCornerRadius = 12;
    // The toolkit's light and dark blurred glass.
    static constexpr std::int64_t kDayBackdropStyle = TKBackdropViewSettings::kPrivateStyleLightBlur;
    static constexpr std::int64_t kNightBackdropStyle = TKBackdropViewSettings::kPrivateStyleDark;

    explicit KSCorvidBannerCell(const Rect& frame);

    const std::shared_ptr<KSCorvidSessionConfiguring>& corvidSessionConfiguration() const {
        return _corvidSessionConfiguration;
    }
    void setCorvidSessionConfiguration(std::shared_ptr<KSCorvidSessionConfiguring> configuration) {
        _corvidSessionConfiguration = std::move(configuration);
    }
    // A different context replaces the context view; none leaves the cell empty.
    void setBannerContext(const std::shared_ptr<KSUIBannerContext>& context);
    std::shared_ptr<KSUIBannerContext> bannerContext() const override;
    const std::shared_ptr<KSBannerContextView>& contextView() const { return _contextView; }
    const std::shared_ptr<TKImageView>& dropShadowImageView() const { return _dropShadowImageView; }

    void noteWillAppear();
    void noteDidAppear();
    void noteWillDismissWithReason(std::int32_t reason);
    void noteDidDismiss();
    bool respondsToShouldBorrowScreen() const override { return true; }
    bool shouldBorrowScreen() const override;
    void prepareForReuse() override {
        setBannerContext(nullptr);
        KSCollectionViewCell::prepareForReuse();
    }
    bool canBecomeFirstResponder() const override { return false; }

private:
    std::shared_ptr<KSBannerContextView> _contextView;
    std::shared_ptr<KSCorvidSessionConfiguring> _corvidSessionConfiguration;
    std::shared_ptr<TKImageView> _dropShadowImageView;
};
