#include "toolkit/TKTextField.h"

#include "toolkit/TKLabel.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"

#include <utility>

namespace {

constexpr double kTextInset = 6;

// The number of characters (code points) of a UTF-8 text.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (const unsigned char byte : text) {
        count += (byte & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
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
    if (_text.empty()) {
        return _placeholder;
    }
    if (!_secureTextEntry) {
        return _text;
    }
    std::string bullets;
    for (std::size_t i = characterCount(_text); i > 0; --i) {
        bullets += "\u2022";
    }
    return bullets;
}

Size TKTextField::sizeThatFits(const Size& size) const { return Size(size.width, kDefaultHeight); }

void TKTextField::layoutSubviews() {
    TKView::layoutSubviews();
    if (_label) {
        const Rect bounds = this->bounds();
        _label->setFrame(Rect::make(kTextInset, 0, std::max(0.0, bounds.size.width - 2 * kTextInset), bounds.size.height));
    }
}

void TKTextField::_updateLabel() {
    if (!_label) {
        _label = std::make_shared<TKLabel>();
        _label->setFont(TKFont::systemFontOfSize(kDefaultFontSize));
        addSubview(_label);
    }
    _label->setText(displayedText());
    _label->setTextColor(_text.empty() ? TKColor::withWhiteAlpha(0.55, 1) : TKColor::blackColor());
    setNeedsLayout();
}
