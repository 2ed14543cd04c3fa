#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKLabel;
class TKLegibilitySettings;

// The small centred text at the bottom of the cover's main page: up to three
// single-line labels stacked from the top (the internal-installation legal
// notice, the supervision notice, the device information). The legal notice
// is always laid out; the two others show only as far as the height leaves
// room. Texts set inside one updateTextsWithBlock rebuild the labels once, at
// the end of the outermost block. Main thread only.
class KSFoyerStatusTextView : public TKView {
public:
    explicit KSFoyerStatusTextView(const Rect& frame);

    const std::optional<std::string>& internalLegalText() const { return _internalLegalText; }
    void setInternalLegalText(std::optional<std::string> text);
    const std::optional<std::string>& supervisionText() const { return _supervisionText; }
    void setSupervisionText(std::optional<std::string> text);
    const std::optional<std::vector<std::string>>& deviceInformationText() const {
        return _deviceInformationText;
    }
    void setDeviceInformationText(std::optional<std::vector<std::string>> text);
    void updateTextsWithBlock(const std::function<void()>& block);

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings);
    double strength() const { return _strength; }
    void setStrength(double strength) { _strength = strength; }

    // The labels, for what lays out around them; the legal label exists only with legal text.
    const std::shared_ptr<TKLabel>& internalLegalTextLabel() const { return _internalLegalTextLabel; }
    const std::shared_ptr<TKLabel>& supervisionLabel() const { return _supervisionLabel; }
    const std::shared_ptr<TKLabel>& deviceInformationLabel() const { return _deviceInformationLabel; }
    // How often the labels were rebuilt.
    std::uint64_t labelRebuildCount() const { return _labelRebuildCount; }

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

private:
    void _updateTextViewsIfNecessary();
    void _updateTextViews();
    void _updateLegibilityStrength();
    void _updateTextLabel(const std::shared_ptr<TKLabel>& label, const std::string& text);
    // The gap between the supervision and device-information labels.
    double _spacingBetweenLabels() const;
    bool _hasSupervisionText() const;
    bool _hasDeviceInformationText() const;

    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    double _strength;
    std::shared_ptr<TKLabel> _internalLegalTextLabel;
    std::shared_ptr<TKLabel> _deviceInformationLabel;
    std::shared_ptr<TKLabel> _supervisionLabel;
    std::uint64_t _transactionCount = 0;
    std::uint64_t _labelRebuildCount = 0;
    std::optional<std::string> _internalLegalText;
    std::optional<std::string> _supervisionText;
    std::optional<std::vector<std::string>> _deviceInformationText;
};
