#pragma once

#include "kestrineuiservices/KSUIVibrantView.h"

#include <memory>
#include <string>

class KSUILegibilityLabel;

// A vibrant control with a one-line title; it takes touches.
class KSUIVibrantButton : public KSUIVibrantView {
public:
    // Subclasses' factories call _buildSubviews once the button is made.
    KSUIVibrantButton(const Rect& frame, bool vibrancyAllowed);

    std::string title() const;
    void setTitle(const std::string& title);
    const std::shared_ptr<KSUILegibilityLabel>& titleLabel() const { return _titleLabel; }

    void setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) override;
    void setStrength(double strength) override;

    // The title with a margin around it.
    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

protected:
    void _buildSubviews();

private:
    std::shared_ptr<KSUILegibilityLabel> _titleLabel;
};
