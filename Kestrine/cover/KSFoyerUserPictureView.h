#pragma once

#include "cover/KSFoyerViewBase.h"

#include "kestrineuiservices/CNMonogrammer.h"

#include <memory>
#include <optional>

class TKLegibilityView;
class TKLegibilitySettings;

// The signed-in user's monogram on the cover's main page, drawn over the
// wallpaper in the style of the current legibility settings, 20 points above
// the centre. Nothing is drawn without a contact. Main thread only.
class KSFoyerUserPictureView : public KSFoyerViewBase {
public:
    static constexpr double kDefaultDiameter = 256;
    static constexpr double kRaise = 20;

    explicit KSFoyerUserPictureView(const Rect& frame);

    const std::optional<CNContact>& contact() const { return _contact; }
    void setContact(const CNContact& contact);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings);
    double strength() const { return _legibilityStrength; }
    void setStrength(double strength) { _legibilityStrength = strength; }
    double diameter() const { return _diameter; }
    void setDiameter(double diameter) { _diameter = diameter; }

    // Made with the first image, for the settings and strength then current:
    // later changes of either redraw the monogram in its style, not its shadow.
    const std::shared_ptr<TKLegibilityView>& monogramLegibilityView() const {
        return _monogramLegibilityView;
    }
    // How many monograms have been drawn.
    std::uint64_t imageGenerationCount() const { return _imageGenerationCount; }

    static CNMonogrammer monogrammerForLegibilitySettingsDiameter(
        const std::shared_ptr<const TKLegibilitySettings>& settings, double diameter);

    void layoutSubviews() override;
    // The monogram, role Content.
    std::vector<std::shared_ptr<KSFoyerRegion>> presentationRegions() const override;

private:
    void _regenerateImage();

    std::optional<CNContact> _contact;
    std::shared_ptr<TKLegibilityView> _monogramLegibilityView;
    double _legibilityStrength = 0;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    double _diameter = kDefaultDiameter;
    std::uint64_t _imageGenerationCount = 0;
};
