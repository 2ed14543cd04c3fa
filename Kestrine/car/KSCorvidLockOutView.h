#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSCorvidSessionConfiguring;
class TKButton;
class TKFont;
class TKImage;
class TKImageView;
class TKLabel;
class TKTapGestureRecognizer;

// One lock-out screen of the car: a centred block of a title, an image and
// a message (each optional), one baseline separation apart, and at the
// bottom a button that hands the screen back to the car's own interface.
// A press of the car's back button anywhere on it does the same. Texts
// that do not fit shrink a point at a time (the title down to 25 points,
// the message to 10). Main thread only.
class KSCorvidLockOutView final : public TKView {
public:
    static constexpr double kTitleFontSize = 36;
    static constexpr double kMinimumTitleFontSize = 25;
    static constexpr double kMessageFontSize = 16;
    static constexpr double kMinimumMessageFontSize = 10;
    static constexpr double kButtonWidth = 210;
    static constexpr double kButtonHeight = 28;
    static constexpr double kButtonBottomMargin = 16;

    // The configuration is required; the separations must number at least
    // one fewer than the elements given.
    KSCorvidLockOutView(const Rect& frame, std::shared_ptr<KSCorvidSessionConfiguring> configuration,
                        const std::optional<std::string>& title, std::shared_ptr<TKImage> image,
                        const std::optional<std::string>& message,
                        const std::vector<double>& baselineSeparations);
    // Made by `withFrame…`: the button and the recognizer need the view's pointer.
    static std::shared_ptr<KSCorvidLockOutView> withFrameConfigurationTitleImageMessageBaselineSeparations(
        const Rect& frame, std::shared_ptr<KSCorvidSessionConfiguring> configuration,
        const std::optional<std::string>& title, std::shared_ptr<TKImage> image,
        const std::optional<std::string>& message, const std::vector<double>& baselineSeparations);

    const std::shared_ptr<TKLabel>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<TKImageView>& imageView() const { return _imageView; }
    const std::shared_ptr<TKLabel>& messageLabel() const { return _messageLabel; }
    const std::shared_ptr<TKButton>& backToOEMButton() const { return _backToOEMButton; }
    const std::shared_ptr<TKTapGestureRecognizer>& backToOEMGestureRecognizer() const {
        return _backToOEMGestureRecognizer;
    }
    const std::vector<double>& baselineSeparations() const { return _baselineSeparations; }

    void layoutSubviews() override;
    // The button.
    std::shared_ptr<TKView> preferredFocusedItem();

private:
    void _addControls();
    void _sizeTitleToFitInFrame(const Rect& frame);
    void _sizeMessageToFitInFrame(const Rect& frame);

    const std::shared_ptr<KSCorvidSessionConfiguring> _configuration;
    std::shared_ptr<TKLabel> _titleLabel;
    double _titleAscender = 0;
    double _titleDescender = 0;
    std::shared_ptr<TKImageView> _imageView;
    Size _imageSize;
    std::shared_ptr<TKLabel> _messageLabel;
    double _messageAscender = 0;
    double _messageDescender = 0;
    std::shared_ptr<TKButton> _backToOEMButton;
    std::shared_ptr<TKTapGestureRecognizer> _backToOEMGestureRecognizer;
    std::vector<double> _baselineSeparations;

    // Asks the car for its own interface.
    void _backToOEM();
    static std::shared_ptr<const TKFont> _titleFontOfSize(double size);
    static std::shared_ptr<const TKFont> _messageFontOfSize(double size);
};
