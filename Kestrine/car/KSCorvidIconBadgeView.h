#pragma once

#include "icons/KSIconBadgeView.h"

// The class-level answers of the car display's badges: the plain system font
// at 16 points on every screen, and a background of their own.
class KSCorvidIconBadgeViewClass final : public KSIconBadgeViewClass {
public:
    static constexpr const char* kBackgroundKey = "CorvidBadgeBackground";

    static const std::shared_ptr<const KSIconBadgeViewClass>& badgeViewClass();

    std::string name() const override { return "KSCorvidIconBadgeView"; }
    KSViewClass viewClass() const override;
    std::shared_ptr<const TKFont> _textFont() const override;
    std::shared_ptr<KSIconAccessoryImage> checkoutBackgroundImage() const override;
};

// The badge of an icon on the car display.
class KSCorvidIconBadgeView final : public KSIconBadgeView {
public:
    KSCorvidIconBadgeView() : KSIconBadgeView(KSCorvidIconBadgeViewClass::badgeViewClass()) {}
};
