/*
 * Keeps a UTF-8 string and an editing flag, and shows them through a label, a caret and an
 * optional clear button, each made when first needed. Changes of text, colour or button mode
 * refresh the label or the button and ask for layout, which places the caret last because it is
 * measured from the label's frame. Edits made while the field edits meet in
 * _replaceRangeWithString, where the delegate may refuse them; setText does not ask it. The
 * first-responder methods switch editing on and off and bring the software keyboard in and out.
 */
#include "toolkit/TKTextField.h"

#include "toolkit/TKControl.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKKeyCommand.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKSoftwareKeyboard.h"
#include "toolkit/TKTextFieldDelegate.h"
#include "toolkit/TKTouch.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double kTextInset = 6;
constexpr double kClearButtonSide = 19;
// The caret: a bar as tall as the font's line, in the system's tint.
constexpr double kCaretWidth = 2;
constexpr double kCaretGap = 1;

// The number of characters (code points) of a UTF-8 text.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (const unsigned char byte : text) {
        // Continuation bytes have the form 10xxxxxx, so every other byte starts a character: "é"
        // is C3 A9 and counts once.
        count += (byte & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// What a key of a hardware keyboard does to a field that edits.
enum class KeyEdit { None, Insert, DeleteBackward, Return };

// Whether a key's input is text: no control character and none of the
// private-use characters that stand for the keys that type nothing (the
// arrows and the other function keys, U+F700 to U+F8FF).
bool isTypedText(const std::string& input) {
    for (std::size_t index = 0; index < input.size(); ++index) {
        const auto byte = static_cast<unsigned char>(input[index]);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
        // U+F700 to U+F8FF are encoded as EF 9C 80 to EF A3 BF.
        if (byte == 0xEF && index + 1 < input.size()) {
            const auto next = static_cast<unsigned char>(input[index + 1]);
            // The second byte decides, since ordinary characters also start with EF: the
            // full-width U+FF01 is EF BC 81, and BC lies above A3, so it stays text.
            if (next >= 0x9C && next <= 0xA3) {
                return false;
            }
        }
    }
    return !input.empty();
}

// Shift is not among the modifiers tested, so shifted characters are still typed. Return and
// backspace must be matched before isTypedText, which rejects both as control characters.
KeyEdit keyEditFor(const TKKeyEvent& event) {
    if ((event.modifierFlags & (TKKeyModifierCommand | TKKeyModifierControl | TKKeyModifierOption)) != 0) {
        return KeyEdit::None;
    }
    if (event.input == "\r") {
        return KeyEdit::Return;
    }
    if (event.input == "\b") {
        return KeyEdit::DeleteBackward;
    }
    return isTypedText(event.input) ? KeyEdit::Insert : KeyEdit::None;
}

} // namespace

TKTextField::TKTextField() : TKTextField(Rect::make(0, 0, 0, kDefaultHeight)) {}

TKTextField::TKTextField(const Rect& frame) : TKView(frame) {
    setBackgroundColor(TKColor::whiteColor());
    layer()->setBorderWidth(0.5);
    layer()->setBorderColor(TKColor::withWhiteAlpha(0.6, 1));
}

void TKTextField::setText(std::string text) {
    _text = std::move(text);
    // The flag spoke of the old text. Left set, it would make the next typed character replace all
    // of the new text.
    _allTextSelected = false;
    _updateLabel();
}

void TKTextField::setPlaceholder(std::string placeholder) {
    _placeholder = std::move(placeholder);
    _updateLabel();
}

void TKTextField::setSecureTextEntry(bool secure) {
    _secureTextEntry = secure;
    _updateLabel();
}

std::string TKTextField::displayedText() const {
    // Tested before the secure flag, so a secure field shows its placeholder in plain letters.
    if (_text.empty()) {
        return _placeholder;
    }
    if (!_secureTextEntry) {
        return _text;
    }
    std::string bullets;
    // Counts characters, not bytes: "né" is three bytes long but shows two bullets.
    for (std::size_t i = characterCount(_text); i > 0; --i) {
        bullets += "\u2022";
    }
    return bullets;
}

Size TKTextField::sizeThatFits(const Size& size) const {
    // Tall enough for one line of its font.
    const double lineHeight = _label ? _label->sizeThatFits(Size(size.width, 0)).height : 0;
    return Size(size.width, std::max(kDefaultHeight, lineHeight));
}

// --- Appearance

std::shared_ptr<const TKFont> TKTextField::font() const {
    // Before there is a label, this is the same font that _updateLabel gives a new one.
    return _label ? _label->font() : TKFont::systemFontOfSize(kDefaultFontSize);
}

void TKTextField::setFont(std::shared_ptr<const TKFont> font) {
    // Called first because it makes the label when there is none. The minimum size is applied
    // again afterwards, as it is stored in the label as a ratio to the font's size.
    _updateLabel();
    _label->setFont(std::move(font));
    setMinimumFontSize(_minimumFontSize);
}

void TKTextField::setTextColor(std::shared_ptr<const TKColor> color) {
    _textColor = std::move(color);
    _updateLabel();
}

void TKTextField::setPlaceholderColor(std::shared_ptr<const TKColor> color) {
    _placeholderColor = std::move(color);
    _updateLabel();
}

void TKTextField::setTextAlignment(TKTextAlignment alignment) {
    _updateLabel();
    _label->setTextAlignment(alignment);
}

void TKTextField::setAdjustsFontSizeToFitWidth(bool adjusts) {
    _updateLabel();
    _label->setAdjustsFontSizeToFitWidth(adjusts);
}

void TKTextField::setMinimumFontSize(double size) {
    _minimumFontSize = size;
    _updateLabel();
    const double pointSize = _label->font() ? _label->font()->pointSize() : 0;
    // The label takes a ratio: a minimum of 9 with an 18-point font gives 0.5. With no minimum, no
    // font, or a minimum not below the font's size, the factor is 1.
    _label->setMinimumScaleFactor(size > 0 && pointSize > size ? size / pointSize : 1);
}

void TKTextField::setBackground(std::shared_ptr<TKImage> background) {
    _background = std::move(background);
    if (!_backgroundImageView) {
        _backgroundImageView = std::make_shared<TKImageView>();
        // Index 0 keeps the image behind the label and the button, which may have been added
        // earlier.
        insertSubviewAtIndex(_backgroundImageView, 0);
    }
    _backgroundImageView->setImage(_background);
    setNeedsLayout();
}

void TKTextField::setClearButtonMode(TKTextFieldViewMode mode) {
    _clearButtonMode = mode;
    _updateClearButton();
}

void TKTextField::setClearButtonImage(std::shared_ptr<TKImage> image) {
    // Makes the image view if needed, so an image can be set before the button has a mode that
    // shows it.
    _updateClearButton();
    _clearButtonImageView->setImage(std::move(image));
}

bool TKTextField::_isClearButtonShown() const {
    switch (_clearButtonMode) {
    case TKTextFieldViewMode::Never: return false;
    case TKTextFieldViewMode::WhileEditing: return _editing;
    case TKTextFieldViewMode::UnlessEditing: return !_editing;
    case TKTextFieldViewMode::Always: return true;
    }
    return false;
}

void TKTextField::_updateClearButton() {
    if (!_clearButtonControl) {
        _clearButtonControl = std::make_shared<TKControl>(Rect{});
        _clearButtonImageView = std::make_shared<TKImageView>();
        _clearButtonControl->addSubview(_clearButtonImageView);
        // The action captures nothing and finds the field as the control's superview, so the
        // button the field owns holds no reference back to it.
        _clearButtonControl->addTargetActionForControlEvents(
            nullptr,
            [](TKControl& control, TKEvent*) {
                if (const auto field = std::dynamic_pointer_cast<TKTextField>(control.superview())) {
                    field->_clearButtonTapped();
                }
            },
            TKControlEventTouchUpInside);
        addSubview(_clearButtonControl);
    }
    _clearButtonControl->setHidden(!_isClearButtonShown());
    // The text rectangle ends at the button while it shows, so the label needs placing again too.
    setNeedsLayout();
}

void TKTextField::_clearButtonTapped() {
    // The delegate may refuse editing, which is why the flag is tested again below: a field that
    // still does not edit is emptied directly, as _replaceRangeWithString would do nothing.
    if (!_editing) becomeFirstResponder();
    // An edit like a typed one, so that the delegate sees the text go.
    if (_editing) {
        _replaceRangeWithString(0, _text.size(), {});
    } else {
        setText({});
    }
}

Rect TKTextField::textRectForBounds(const Rect& bounds) const {
    // For bounds of 200 by 24 at the origin, the text runs from 6 to 194, a width of 188. With the
    // button shown, its left edge at 200 - 6 - 19 = 175 is the limit and the width is 169. Very
    // narrow bounds give a width of 0, not a negative one.
    double right = bounds.size.width - kTextInset;
    if (_isClearButtonShown()) right = std::min(right, clearButtonRectForBounds(bounds).minX());
    return Rect::make(bounds.origin.x + kTextInset, bounds.origin.y, std::max(0.0, right - kTextInset),
                      bounds.size.height);
}

Rect TKTextField::clearButtonRectForBounds(const Rect& bounds) const {
    // A height of 24 gives a 19-point square 2.5 points from the top; a height of 12 gives a
    // 12-point square.
    const double side = std::min(kClearButtonSide, bounds.size.height);
    return Rect::make(bounds.maxX() - kTextInset - side, bounds.origin.y + (bounds.size.height - side) / 2, side,
                      side);
}

// --- Editing

void TKTextField::returnKeyPressed() {
    if (!_editing) return;
    // Nothing else happens here: the text stays, and editing goes on unless the delegate ends it.
    if (const auto delegate = _delegate.lock()) delegate->textFieldShouldReturn(*this);
}

void TKTextField::insertText(const std::string& text) {
    if (text.empty()) return;
    if (_allTextSelected) {
        _replaceRangeWithString(0, _text.size(), text);
    } else {
        _replaceRangeWithString(_text.size(), 0, text);
    }
}

void TKTextField::deleteBackward() {
    if (_text.empty()) return;
    if (_allTextSelected) {
        _replaceRangeWithString(0, _text.size(), {});
        return;
    }
    // Back over the continuation bytes to the start of the last character.
    std::size_t start = _text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(_text[start]) & 0xC0) == 0x80) --start;
    // For "aé" (61 C3 A9) the scan goes from index 2 back to 1 and both bytes go together.
    // Removing the last byte alone would leave invalid UTF-8.
    _replaceRangeWithString(start, _text.size() - start, {});
}

bool TKTextField::handleKeyEvent(const TKKeyEvent& event) {
    const KeyEdit edit = _editing ? keyEditFor(event) : KeyEdit::None;
    if (edit == KeyEdit::None) {
        return TKView::handleKeyEvent(event);
    }
    // Only the press edits. The release still returns true, so it is not passed on without its
    // press.
    if (event.down) {
        switch (edit) {
        case KeyEdit::Insert: insertText(event.input); break;
        case KeyEdit::DeleteBackward: deleteBackward(); break;
        case KeyEdit::Return: returnKeyPressed(); break;
        case KeyEdit::None: break;
        }
    }
    return true;
}

// Location and length count bytes, not characters, and the delegate gets them as such: typing "c"
// after "é" is location 2, length 0. The range must start within the text, or std::string::replace
// throws, and must not split a character. The delegate is asked while the old text is in place,
// and a refusal leaves text and selection as they were.
void TKTextField::_replaceRangeWithString(std::size_t location, std::size_t length, const std::string& replacement) {
    if (!_editing) return;
    if (const auto delegate = _delegate.lock();
        delegate && !delegate->textFieldShouldChangeCharactersInRangeReplacementString(*this, location, length, replacement)) {
        return;
    }
    _text.replace(location, length, replacement);
    _allTextSelected = false;
    _updateLabel();
}

void TKTextField::selectAll() {
    // Without editing or text, this clears the flag.
    _allTextSelected = _editing && !_text.empty();
}

bool TKTextField::becomeFirstResponder() {
    if (_editing) return true;
    // Asked before the base class, so a refusal leaves the first responder as it was.
    if (const auto delegate = _delegate.lock(); delegate && !delegate->textFieldShouldBeginEditing(*this)) {
        return false;
    }
    if (!TKView::becomeFirstResponder()) return false;
    // Set before the calls below, because the button's visibility depends on it and the delegate
    // should find the field editing.
    _editing = true;
    _updateClearButton();
    setNeedsLayout();
    TKSoftwareKeyboard::sharedInstance()->orderInForResponder(sharedFromThis<TKTextField>());
    // Locked afresh, since the weak reference may have expired during the calls above.
    if (const auto delegate = _delegate.lock()) delegate->textFieldDidBeginEditing(*this);
    return true;
}

bool TKTextField::resignFirstResponder() {
    if (!TKView::resignFirstResponder()) return false;
    if (_editing) {
        // Cleared before the keyboard and the delegate are called, so a nested resign from either
        // does not report the end a second time.
        _editing = false;
        _allTextSelected = false;
        _updateClearButton();
        setNeedsLayout();
        TKSoftwareKeyboard::sharedInstance()->orderOutForResponder(*this);
        if (const auto delegate = _delegate.lock()) delegate->textFieldDidEndEditing(*this);
    }
    return true;
}

void TKTextField::touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) {
    const auto self = sharedFromThis<TKTextField>();
    const bool inside = std::any_of(touches.begin(), touches.end(), [&](const std::shared_ptr<TKTouch>& touch) {
        return bounds().containsPoint(touch->locationInView(self));
    });
    // The touch is used up here even when the delegate refuses editing. Touches that end outside,
    // or on a field that already edits, go to the base class.
    if (inside && !_editing) {
        becomeFirstResponder();
        return;
    }
    TKView::touchesEndedWithEvent(touches, event);
}

void TKTextField::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect bounds = this->bounds();
    if (_backgroundImageView) _backgroundImageView->setFrame(bounds);
    if (_clearButtonControl) {
        const Rect clear = clearButtonRectForBounds(bounds);
        _clearButtonControl->setFrame(clear);
        // The image view is a child of the control, so its frame starts at zero in the control's
        // own coordinates.
        _clearButtonImageView->setFrame(Rect{{0, 0}, clear.size});
    }
    if (_label) _label->setFrame(_editing ? editingRectForBounds(bounds) : textRectForBounds(bounds));
    _layoutCaret();
}

void TKTextField::_layoutCaret() {
    if (!_editing) {
        if (_caretView) _caretView->setHidden(true);
        return;
    }
    if (!_caretView) {
        _caretView = std::make_shared<TKView>();
        _caretView->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0, 0.48, 1, 1));
        // Lets touches on the caret reach the field beneath it.
        _caretView->setUserInteractionEnabled(false);
        addSubview(_caretView);
    }
    _caretView->setHidden(false);
    const Rect text = _label ? _label->frame() : textRectForBounds(bounds());
    // With no text the label shows the placeholder, whose width must not push the caret along, so
    // 0 is used. Otherwise the label measures what it shows, bullets included, and the result is
    // capped at the rectangle's width before the gap is added.
    const double textWidth =
        _text.empty() || !_label ? 0 : std::min(text.width(), _label->sizeThatFits(Size(0, 0)).width) + kCaretGap;
    const double height = std::min(text.height(), font()->lineHeight());
    // In a rectangle from 6 to 194, text 40 wide counts as 41 with the gap: the caret stands at
    // 47, or at 100 + 20.5 = 120.5 when centred. Right-aligned text gives 194, which the clamp
    // below pulls back to 192 so that the whole bar stays inside.
    double x = text.minX() + textWidth;
    switch (_label ? _label->textAlignment() : TKTextAlignment::Natural) {
    case TKTextAlignment::Center: x = text.midX() + textWidth / 2; break;
    case TKTextAlignment::Right: x = text.maxX(); break;
    default: break;
    }
    _caretView->setFrame(Rect::make(std::min(x, text.maxX() - kCaretWidth), text.midY() - height / 2, kCaretWidth,
                                    height));
}

void TKTextField::_updateLabel() {
    // Several setters rely on this step and use _label right after the call without testing it.
    if (!_label) {
        _label = std::make_shared<TKLabel>();
        _label->setFont(TKFont::systemFontOfSize(kDefaultFontSize));
        addSubview(_label);
    }
    _label->setText(displayedText());
    // Chosen anew on each update, as the label serves both text and placeholder. A null colour
    // means the default, so passing null to a colour setter restores it.
    if (_text.empty()) {
        _label->setTextColor(_placeholderColor ? _placeholderColor : TKColor::withWhiteAlpha(0.55, 1));
    } else {
        _label->setTextColor(_textColor ? _textColor : TKColor::blackColor());
    }
    setNeedsLayout();
}
