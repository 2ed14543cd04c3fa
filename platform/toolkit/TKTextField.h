#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <string>

class TKLabel;

// Input traits of a text field: how the keyboard capitalizes and corrects,
// which keyboard shows and in what appearance. The values are the system's
// keyboard numbers; 0 is the default of each.
enum class TKTextAutocapitalizationType : long { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };
enum class TKTextAutocorrectionType : long { Default = 0, No = 1, Yes = 2 };
enum class TKKeyboardAppearance : long { Default = 0, Dark = 1, Light = 2 };

// A one-line editable text: its text, or the placeholder while the text is
// empty, drawn in the system font (a secure field shows a bullet for each
// character). Text comes from the caller (or an input system); the field
// keeps the input traits for the keyboard. Main-thread only.
class TKTextField : public TKView {
public:
    static constexpr double kDefaultFontSize = 13;
    static constexpr double kDefaultHeight = 24;

    TKTextField();
    explicit TKTextField(const Rect& frame);

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const std::string& placeholder() const { return _placeholder; }
    void setPlaceholder(std::string placeholder);
    bool isSecureTextEntry() const { return _secureTextEntry; }
    void setSecureTextEntry(bool secure);

    long keyboardType() const { return _keyboardType; }
    void setKeyboardType(long type) { _keyboardType = type; }
    TKTextAutocapitalizationType autocapitalizationType() const { return _autocapitalizationType; }
    void setAutocapitalizationType(TKTextAutocapitalizationType type) { _autocapitalizationType = type; }
    TKTextAutocorrectionType autocorrectionType() const { return _autocorrectionType; }
    void setAutocorrectionType(TKTextAutocorrectionType type) { _autocorrectionType = type; }
    TKKeyboardAppearance keyboardAppearance() const { return _keyboardAppearance; }
    void setKeyboardAppearance(TKKeyboardAppearance appearance) { _keyboardAppearance = appearance; }

    // What the field shows now.
    std::string displayedText() const;

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

private:
    void _updateLabel();

    std::shared_ptr<TKLabel> _label;
    std::string _text;
    std::string _placeholder;
    bool _secureTextEntry = false;
    long _keyboardType = 0;
    TKTextAutocapitalizationType _autocapitalizationType = TKTextAutocapitalizationType::Sentences;
    TKTextAutocorrectionType _autocorrectionType = TKTextAutocorrectionType::Default;
    TKKeyboardAppearance _keyboardAppearance = TKKeyboardAppearance::Default;
};
