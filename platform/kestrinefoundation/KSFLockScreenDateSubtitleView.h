#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <string>

class TKFont;
class TKLabel;
class TKLegibilitySettings;

// One line under the lock screen's clock: a text, with an optional
// accessory view (a small picture) drawn before it, in the content colour
// of the legibility settings. It sizes itself to its content. Main thread.
class KSFLockScreenDateSubtitleView : public TKView {
public:
    static constexpr double kAccessorySpacing = 6.0;
    static constexpr double kDefaultFontSize = 17.0;

    static std::shared_ptr<KSFLockScreenDateSubtitleView> withStringAccessoryView(const std::string& string,
                                                                                 std::shared_ptr<TKView> accessoryView);
    // Use withStringAccessoryView (subclasses: then _installSubviews), which
    // also puts the text and the accessory view in.
    KSFLockScreenDateSubtitleView(const std::string& string, std::shared_ptr<TKView> accessoryView);

    std::string string() const;
    void setString(const std::string& string);
    std::shared_ptr<const TKFont> font() const;
    void setFont(std::shared_ptr<const TKFont> font);
    const std::shared_ptr<TKView>& accessoryView() const { return _accessoryView; }
    void setAccessoryView(std::shared_ptr<TKView> view);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const {
        return _legibilitySettings;
    }
    virtual void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    // How strong the shadow behind the text is (0 to 1).
    double strength() const { return _strength; }
    void setStrength(double strength) { _strength = strength; }

    const std::shared_ptr<TKLabel>& label() const { return _label; }

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

protected:
    void _installSubviews();

private:
    std::shared_ptr<TKLabel> _label;
    std::shared_ptr<TKView> _accessoryView;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    double _strength = 0;
};
