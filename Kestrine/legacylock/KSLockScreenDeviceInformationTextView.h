#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSUILegibilityLabel;
class TKLegibilitySettings;

// Two centred one-line texts at the bottom of the older lock screen: who
// supervises the device, and how to return it when it is lost. A label with
// no text is out of its container; a view too short for both drops the
// supervision notice first. Main thread.
class KSLockScreenDeviceInformationTextView final : public TKView {
public:
    static std::shared_ptr<KSLockScreenDeviceInformationTextView> withFrame(const Rect& frame);
    // Use withFrame: the container joins the view once it is shared.
    explicit KSLockScreenDeviceInformationTextView(const Rect& frame);

    const std::optional<std::string>& supervisionText() const { return _supervisionText; }
    void setSupervisionText(const std::optional<std::string>& text);
    const std::vector<std::string>& deviceInformationText() const { return _deviceInformationText; }
    // The lines, shown joined by single spaces.
    void setDeviceInformationText(const std::vector<std::string>& lines);

    double strength() const { return _strength; }
    void setStrength(double strength);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);

    const std::shared_ptr<KSUILegibilityLabel>& supervisionLabel() const { return _supervisionLabel; }
    const std::shared_ptr<KSUILegibilityLabel>& deviceInformationLabel() const { return _deviceInformationLabel; }
    const std::shared_ptr<TKView>& containerView() const { return _containerView; }

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

private:
    void _updateSupervisionLabel();
    void _updateDeviceInformationLabel();
    void _setLabelText(const std::shared_ptr<KSUILegibilityLabel>& label, const std::string& text);

    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    double _strength;
    std::shared_ptr<TKView> _containerView;
    std::optional<std::string> _supervisionText;
    std::shared_ptr<KSUILegibilityLabel> _supervisionLabel;
    std::vector<std::string> _deviceInformationText;
    std::shared_ptr<KSUILegibilityLabel> _deviceInformationLabel;

    // The space between the notice and the information line: 23, 18.5 on a
    // tablet held in landscape.
    static double _deviceInformationParagraphSpacing();
};
