#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <string>

class KSUILegibilityLabel;
class TKLegibilitySettings;

// The line of text near the bottom of the lock screen that tells the user
// what to do ("press home to unlock"). It changes its text with a short
// cross-fade when asked, and fades in and out as a whole.
class KSUICallToActionLabel : public TKView {
public:
    static constexpr double kFadeDuration = 0.25;

    static std::shared_ptr<KSUICallToActionLabel> withFrame(const Rect& frame);
    // Use withFrame, which also puts the text into the view.
    explicit KSUICallToActionLabel(const Rect& frame);

    std::string text() const;
    const std::string& language() const { return _language; }
    void setTextForLanguageAnimated(const std::string& text, const std::string& language, bool animated);

    void setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const;

    // Alpha to 1 (animated unless immediately) or to 0 (animated).
    void fadeIn() { fadeInImmediately(false); }
    void fadeInImmediately(bool immediately);
    void fadeOut();

    // Distance from the bottom of the label up to the baseline of its text.
    double baselineOffset() const;

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

private:
    std::shared_ptr<KSUILegibilityLabel> _label;
    std::string _language;
};
