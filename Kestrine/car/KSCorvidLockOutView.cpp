/*
 * Builds and lays out one lock-out screen. The constructor makes the labels and the image view and
 * notes their measures, but adds no subviews; the factory then calls _addControls, which needs a
 * shared pointer to the view. A layout pass first shrinks the texts to the view's width, then
 * stacks the parts from y = 0, and at the end shifts the whole block down to centre it. The button
 * and the back press both end in _backToOEM, which asks the session's device for the car's
 * interface.
 */
#include "car/KSCorvidLockOutView.h"

#include "car/KSCorvidSessionConfiguring.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "icons/KSIconStrings.h"
#include "roadlink/RLCarDevice.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "welkin/WKWorkspaceLog.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kMessageAlpha = 0.7;

std::shared_ptr<TKLabel> makeLabel(const std::string& text, const std::shared_ptr<const TKFont>& font,
                                   double alpha) {
    auto label = std::make_shared<TKLabel>();
    label->setBackgroundColor(TKColor::clearColor());
    label->setFont(font);
    label->setTextColor(TKColor::withWhiteAlpha(1, alpha));
    label->setTextAlignment(TKTextAlignment::Center);
    label->setText(text);
    label->setNumberOfLines(0);
    return label;
}

// The width the text takes when nothing limits it, which tells whether it fits on a line without
// wrapping.
double oneLineWidth(const TKLabel& label) {
    constexpr double kUnbounded = std::numeric_limits<double>::max();
    return label.sizeThatFits(Size{kUnbounded, kUnbounded}).width;
}

} // namespace

KSCorvidLockOutView::KSCorvidLockOutView(const Rect& frame,
                                         std::shared_ptr<KSCorvidSessionConfiguring> configuration,
                                         const std::optional<std::string>& title,
                                         std::shared_ptr<TKImage> image,
                                         const std::optional<std::string>& message,
                                         const std::vector<double>& baselineSeparations)
    : TKView(frame), _configuration(std::move(configuration)) {
    if (!_configuration) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: configuration");
    }
    unsigned elements = 0;
    if (title) {
        const auto font = _titleFontOfSize(kTitleFontSize);
        _titleAscender = font->ascender();
        _titleDescender = font->descender();
        _titleLabel = makeLabel(*title, font, 1);
        ++elements;
    }
    if (image) {
        _imageSize = image->size();
        _imageView = std::make_shared<TKImageView>(image);
        ++elements;
    }
    if (message) {
        const auto font = _messageFontOfSize(kMessageFontSize);
        _messageAscender = font->ascender();
        _messageDescender = font->descender();
        _messageLabel = makeLabel(*message, font, kMessageAlpha);
        ++elements;
    }
    // Separations lie between parts, so three parts need two and a single part none. The test for
    // zero keeps the unsigned subtraction from wrapping round.
    const unsigned needed = elements > 0 ? elements - 1 : 0;
    if (baselineSeparations.size() < needed) {
        RaiseInternalInconsistency(
            LogFormat::format("not enough baselineSeparations(%u) for numberOfElements(%u)",
                              {static_cast<unsigned>(baselineSeparations.size()), elements}));
    }
    // Surplus separations are dropped: a title alone given {59, 26} keeps none.
    _baselineSeparations.assign(baselineSeparations.begin(), baselineSeparations.begin() + needed);
}

std::shared_ptr<KSCorvidLockOutView>
KSCorvidLockOutView::withFrameConfigurationTitleImageMessageBaselineSeparations(
    const Rect& frame, std::shared_ptr<KSCorvidSessionConfiguring> configuration,
    const std::optional<std::string>& title, std::shared_ptr<TKImage> image,
    const std::optional<std::string>& message, const std::vector<double>& baselineSeparations) {
    auto view = std::make_shared<KSCorvidLockOutView>(frame, std::move(configuration), title,
                                                      std::move(image), message, baselineSeparations);
    view->_addControls();
    return view;
}

void KSCorvidLockOutView::_addControls() {
    for (const std::shared_ptr<TKView>& part :
         {std::static_pointer_cast<TKView>(_titleLabel), std::static_pointer_cast<TKView>(_imageView),
          std::static_pointer_cast<TKView>(_messageLabel)}) {
        if (part) {
            addSubview(part);
        }
    }
    // The view owns the button and the recognizer, and with them their handlers; a strong pointer
    // there would keep the view alive for good.
    const std::weak_ptr<KSCorvidLockOutView> weak = sharedFromThis<KSCorvidLockOutView>();
    _backToOEMButton = TKButton::buttonWithType(TKButtonType::System);
    _backToOEMButton->setTitleForState(KSIconLocalizedStringFromTable("LOCKOUT_BACK_TO_OEM", "CarDisplay"),
                                       TKControlStateNormal);
    _backToOEMButton->addTargetActionForControlEvents(
        nullptr,
        [weak](TKControl&, TKEvent*) {
            if (const auto view = weak.lock()) {
                view->_backToOEM();
            }
        },
        TKControlEventTouchUpInside);
    addSubview(_backToOEMButton);
    _backToOEMGestureRecognizer =
        std::make_shared<TKTapGestureRecognizer>(nullptr, [weak](TKGestureRecognizer&) {
            if (const auto view = weak.lock()) {
                view->_backToOEM();
            }
        });
    _backToOEMGestureRecognizer->setAllowedPressTypes({TKPressType::Back});
    addGestureRecognizer(_backToOEMGestureRecognizer);
}

std::shared_ptr<const TKFont> KSCorvidLockOutView::_titleFontOfSize(double size) {
    return TKFont::systemFontOfSizeWeight(size, TKFontWeightThin);
}

std::shared_ptr<const TKFont> KSCorvidLockOutView::_messageFontOfSize(double size) {
    return TKFont::systemFontOfSize(size);
}

// Starts from the label's current font, so a later pass goes on from the size the last one
// reached. A title too wide at 36 points is tried at 35, 34 and so on; at 25 the loop stops even
// if it is still too wide. The descender is renewed with the font because layoutSubviews places
// the next part by it.
void KSCorvidLockOutView::_sizeTitleToFitInFrame(const Rect& frame) {
    if (!_titleLabel) {
        return;
    }
    while (_titleLabel->font()->pointSize() > kMinimumTitleFontSize &&
           oneLineWidth(*_titleLabel) > frame.width()) {
        const auto font = _titleFontOfSize(_titleLabel->font()->pointSize() - 1);
        _titleLabel->setFont(font);
        _titleAscender = font->ascender();
        _titleDescender = font->descender();
    }
}

// Works like the title's sizing, from 16 points down to 10. The ascender has to follow the font,
// since the message is placed by its first baseline.
void KSCorvidLockOutView::_sizeMessageToFitInFrame(const Rect& frame) {
    if (!_messageLabel) {
        return;
    }
    while (_messageLabel->font()->pointSize() > kMinimumMessageFontSize &&
           oneLineWidth(*_messageLabel) > frame.width()) {
        const auto font = _messageFontOfSize(_messageLabel->font()->pointSize() - 1);
        _messageLabel->setFont(font);
        _messageAscender = font->ascender();
        _messageDescender = font->descender();
    }
}

// Needs the button made by _addControls, which is used here without a null check.
void KSCorvidLockOutView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect viewFrame = frame();
    // The fonts must be settled before sizeToFit, whose results the stacking below works with.
    _sizeTitleToFitInFrame(viewFrame);
    _sizeMessageToFitInFrame(viewFrame);
    if (_titleLabel) {
        _titleLabel->sizeToFit();
    }
    if (_messageLabel) {
        _messageLabel->sizeToFit();
    }
    const double width = bounds().width();
    const double height = bounds().height();
    std::size_t nextSeparation = 0;
    // Gives the separations in order, and 0 once they have run out, as when a lone title asks for
    // one.
    const auto separation = [&] {
        return nextSeparation < _baselineSeparations.size() ? _baselineSeparations[nextSeparation++] : 0.0;
    };
    double baseline = 0;
    bool placedAny = false;
    Rect placed;
    Rect titleFrame;
    Rect imageFrame;
    Rect messageFrame;
    const auto include = [&](const Rect& rect) {
        // The first rectangle is taken as it is, so the default one never counts toward the
        // block's height.
        placed = placedAny ? placed.unionWith(rect) : rect;
        placedAny = true;
    };
    if (_titleLabel) {
        const Size size = _titleLabel->frame().size;
        titleFrame = Rect::make(std::floor((width - size.width) / 2), 0, size.width, size.height);
        // Moves from the label's bottom edge to the text's baseline and on to the next part's: a
        // height of 43, a descender of -8 and a separation of 59 give 94.
        baseline = size.height + _titleDescender + separation();
        include(titleFrame);
    }
    if (_imageView) {
        const double x = std::floor((width - _imageSize.width) / 2);
        // Below a title the image's bottom edge rests on the baseline: with the baseline at 94, an
        // image 40 high starts at 54. As the first part it starts at 0.
        const double y = placedAny ? baseline - _imageSize.height : baseline;
        imageFrame = Rect::make(x, y, _imageSize.width, _imageSize.height);
        include(imageFrame);
        baseline += separation();
    }
    if (_messageLabel) {
        const Size size = _messageLabel->frame().size;
        const double x = std::floor((width - size.width) / 2);
        // Taking off the ascender puts the text's first baseline, not its top edge, at the
        // computed place: a baseline of 120 and an ascender of 15 give a top of 105.
        const double y = placedAny ? baseline - _messageAscender : baseline;
        messageFrame = Rect::make(x, y, size.width, size.height);
        include(messageFrame);
    }
    // Placed from the bottom edge, independently of the block: in a view of 800 by 480 the
    // button's origin is x 295, y 436.
    _backToOEMButton->setFrame(Rect::make(std::floor((width - kButtonWidth) / 2),
                                          height - kButtonHeight - kButtonBottomMargin, kButtonWidth,
                                          kButtonHeight));
    // The block's height is known only now, which is why the frames were kept unshifted until
    // here. A block 120 high in a view 480 high moves down by 180.
    const double offset = std::floor((height - (placedAny ? placed.height() : 0)) / 2);
    if (_titleLabel) {
        _titleLabel->setFrame(titleFrame.offsetBy(0, offset));
    }
    if (_imageView) {
        _imageView->setFrame(imageFrame.offsetBy(0, offset));
    }
    if (_messageLabel) {
        _messageLabel->setFrame(messageFrame.offsetBy(0, offset));
    }
}

void KSCorvidLockOutView::_backToOEM() {
    WKLogWorkspace().info("[KSCorvidLockOutView] backToOEM: corvidScreen: requesting car ui");
    // Without a device the press is logged and nothing is requested.
    if (const auto device = _configuration->device()) {
        device->requestCarUIForURL(std::nullopt);
    }
}

std::shared_ptr<TKView> KSCorvidLockOutView::preferredFocusedItem() {
    // There is no button until _addControls has run; before that the view itself is the answer.
    if (_backToOEMButton) {
        return _backToOEMButton;
    }
    return sharedFromThis<TKView>();
}
