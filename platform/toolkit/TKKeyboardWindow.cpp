#include "toolkit/TKKeyboardWindow.h"

#include "toolkit/TKKeyCommand.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKTouch.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr const char* kShiftKey = "shift";
constexpr const char* kDeleteKey = "\b";
constexpr const char* kReturnKey = "\r";
constexpr const char* kSpaceKey = " ";

// The grid: ten letters fill the top row; every key leaves a gap around it.
constexpr double kLettersInWidestRow = 10;
constexpr double kRows = 4;
constexpr double kTopMargin = 8;
constexpr double kHorizontalGap = 6;
constexpr double kVerticalGap = 12;
// Shift and delete are as wide as this many letters, the return key as this many.
constexpr double kSideKeyShare = 1.4;
constexpr double kReturnKeyShare = 2.5;
constexpr double kKeyCornerRadius = 5;
constexpr double kLetterFontSize = 22;
constexpr double kSpecialFontSize = 16;

std::string upperCased(const std::string& letter) {
    std::string upper = letter;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

} // namespace

TKKeyboardView::TKKeyboardView(KeyHandler typeKey) : _typeKey(std::move(typeKey)) {
    for (const char* row : kLetterRows) {
        for (const char* letter = row; *letter != '\0'; ++letter) {
            _addKey(std::string(1, *letter), std::string(1, *letter), false);
        }
    }
    _addKey(kShiftKey, "\u21E7", true);
    _addKey(kDeleteKey, "\u232B", true);
    _addKey(kSpaceKey, "space", false);
    _addKey(kReturnKey, "return", true);
    _updateKeys();
}

void TKKeyboardView::_addKey(std::string input, std::string title, bool special) {
    auto label = std::make_shared<TKLabel>();
    label->setText(title);
    label->setTextAlignment(TKTextAlignment::Center);
    label->setFont(TKFont::systemFontOfSize(special || input == kSpaceKey ? kSpecialFontSize : kLetterFontSize));
    label->layer()->setCornerRadius(kKeyCornerRadius);
    label->setUserInteractionEnabled(false);
    _keys.push_back({std::move(input), std::move(label), special});
}

void TKKeyboardView::setReturnKeyTitle(std::string title) {
    for (const Key& key : _keys) {
        if (key.input == kReturnKey) key.label->setText(title);
    }
}

void TKKeyboardView::setDark(bool dark) {
    _dark = dark;
    _updateKeys();
}

void TKKeyboardView::_updateKeys() {
    setBackgroundColor(_dark ? TKColor::withWhiteAlpha(0.12, 1) : TKColor::withWhiteAlpha(0.82, 1));
    for (const Key& key : _keys) {
        const bool lit = key.input == kShiftKey && _shifted;
        const double white = lit ? 1.0 : key.special ? (_dark ? 0.28 : 0.68) : (_dark ? 0.42 : 1.0);
        key.label->setBackgroundColor(TKColor::withWhiteAlpha(white, 1));
        key.label->setTextColor(_dark && !lit ? TKColor::whiteColor() : TKColor::blackColor());
        if (key.input.size() == 1 && std::isalpha(static_cast<unsigned char>(key.input[0]))) {
            key.label->setText(_shifted ? upperCased(key.input) : key.input);
        }
    }
}

Rect TKKeyboardView::frameOfKey(const std::string& input) const {
    const auto found =
        std::find_if(_keys.begin(), _keys.end(), [&](const Key& key) { return key.input == input; });
    return found == _keys.end() ? Rect{} : found->label->frame();
}

void TKKeyboardView::layoutSubviews() {
    // A view cannot take subviews while it is being made.
    for (const Key& key : _keys) {
        if (!key.label->superview()) addSubview(key.label);
    }
    TKView::layoutSubviews();
    const Rect area = bounds();
    const double pitch = area.width() / kLettersInWidestRow;
    const double rowPitch = std::max(0.0, area.height() - kTopMargin) / kRows;
    const double keyHeight = std::max(0.0, rowPitch - kVerticalGap);
    const auto place = [&](const std::string& input, double x, int row, double width) {
        for (const Key& key : _keys) {
            if (key.input == input) {
                key.label->setFrame(Rect::make(x + kHorizontalGap / 2, kTopMargin + row * rowPitch + kVerticalGap / 2,
                                               std::max(0.0, width - kHorizontalGap), keyHeight));
            }
        }
    };
    int row = 0;
    for (const char* letters : kLetterRows) {
        const double count = static_cast<double>(std::char_traits<char>::length(letters));
        double x = (area.width() - count * pitch) / 2;
        for (const char* letter = letters; *letter != '\0'; ++letter, x += pitch) {
            place(std::string(1, *letter), x, row, pitch);
        }
        ++row;
    }
    place(kShiftKey, 0, 2, kSideKeyShare * pitch);
    place(kDeleteKey, area.width() - kSideKeyShare * pitch, 2, kSideKeyShare * pitch);
    const double returnWidth = kReturnKeyShare * pitch;
    place(kSpaceKey, 0, 3, area.width() - returnWidth);
    place(kReturnKey, area.width() - returnWidth, 3, returnWidth);
}

void TKKeyboardView::touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) {
    const auto self = sharedFromThis<TKView>();
    for (const auto& touch : touches) {
        _tapKeyAtPoint(touch->locationInView(self));
    }
    TKView::touchesEndedWithEvent(touches, event);
}

void TKKeyboardView::_tapKeyAtPoint(const Point& point) {
    const auto found = std::find_if(_keys.begin(), _keys.end(),
                                    [&](const Key& key) { return key.label->frame().containsPoint(point); });
    if (found == _keys.end()) return;
    if (found->input == kShiftKey) {
        _shifted = !_shifted;
        _updateKeys();
        return;
    }
    TKKeyEvent event;
    event.unmodifiedInput = found->input;
    event.input = _shifted ? upperCased(found->input) : found->input;
    if (_shifted) event.modifierFlags = TKKeyModifierShift;
    // Shift holds for one key.
    if (_shifted) {
        _shifted = false;
        _updateKeys();
    }
    if (!_typeKey) return;
    _typeKey(event);
    event.down = false;
    _typeKey(event);
}

TKKeyboardWindow::TKKeyboardWindow(TKKeyboardView::KeyHandler typeKey)
    : TKWindow(Rect{}), _keyboardView(std::make_shared<TKKeyboardView>(std::move(typeKey))) {
    // May be made inside an animation block; a window being made has nothing to animate.
    performWithoutAnimation([this] { setBackgroundColor(TKColor::clearColor()); });
    setWindowLevel(TKWindowLevelAlert + 1);
}

void TKKeyboardWindow::placeInFrame(const Rect& frame, TKInterfaceOrientation orientation) {
    const Size size = TKInterfaceOrientationIsLandscape(orientation) ? Size(frame.height(), frame.width()) : frame.size;
    setTransform(TKInterfaceOrientationTransform(orientation));
    setBounds(Rect{{0, 0}, size});
    setCenter({frame.midX(), frame.midY()});
}

void TKKeyboardWindow::layoutSubviews() {
    // A view cannot take subviews while it is being made.
    if (!_keyboardView->superview()) addSubview(_keyboardView);
    TKWindow::layoutSubviews();
    _keyboardView->setFrame(bounds());
}
