#pragma once

#include "toolkit/TKView.h"

#include "graphics/TKParagraphStyle.h"

#include <memory>
#include <string>

class TKColor;
class TKControl;
class TKFont;
class TKImage;
class TKImageView;
class TKLabel;
class TKTextFieldDelegate;

// Input traits of a text field: how the keyboard capitalizes and corrects,
// which keyboard shows and in what appearance. The values are the system's
// keyboard numbers; 0 is the default of each.
enum class TKTextAutocapitalizationType : long { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };
enum class TKTextAutocorrectionType : long { Default = 0, No = 1, Yes = 2 };
enum class TKKeyboardAppearance : long { Default = 0, Dark = 1, Light = 2 };
// When an overlay (the clear button) shows.
enum class TKTextFieldViewMode : long { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

// A one-line editable text: its text, or the placeholder while the text is
// empty, drawn in the system font (a secure field shows a bullet for each
// character). Text comes from the caller (or an input system); the field
// keeps the input traits for the keyboard. A tap makes the field first
// responder, which begins editing when its delegate agrees; resigning ends
// it. While it edits, a caret stands where typing goes. The optional clear
// button empties the text, and begins editing when the field did not edit,
// so that what is typed next goes in; the delegate is asked as for a typed
// edit once the field edits. Main-thread only.
class TKTextField : public TKView {
public:
    static constexpr double kDefaultFontSize = 13;
    static constexpr double kDefaultHeight = 24;
    // Return key types the software keyboard titles ("Search", "Done"); 0,
    // the default, is plain "return".
    static constexpr long kReturnKeySearch = 6;
    static constexpr long kReturnKeyDone = 9;

    TKTextField();
    explicit TKTextField(const Rect& frame);

    const std::string& text() const { return _text; }
    virtual void setText(std::string text);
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
    long returnKeyType() const { return _returnKeyType; }
    void setReturnKeyType(long type) { _returnKeyType = type; }

    // --- Appearance
    std::shared_ptr<const TKFont> font() const;
    void setFont(std::shared_ptr<const TKFont> font);
    void setTextColor(std::shared_ptr<const TKColor> color);
    // The placeholder's colour: a middle grey unless set.
    void setPlaceholderColor(std::shared_ptr<const TKColor> color);
    void setTextAlignment(TKTextAlignment alignment);
    // Shrinks the text to fit its width, down to minimumFontSize points.
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumFontSize() const { return _minimumFontSize; }
    void setMinimumFontSize(double size);
    // Stretched over the bounds behind the text; none by default.
    const std::shared_ptr<TKImage>& background() const { return _background; }
    void setBackground(std::shared_ptr<TKImage> background);
    TKTextFieldViewMode clearButtonMode() const { return _clearButtonMode; }
    void setClearButtonMode(TKTextFieldViewMode mode);
    void setClearButtonImage(std::shared_ptr<TKImage> image);
    virtual Rect textRectForBounds(const Rect& bounds) const;
    virtual Rect editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
    // A square of up to 19 points inside the right edge, centred vertically.
    virtual Rect clearButtonRectForBounds(const Rect& bounds) const;
    // The views that draw the background image and the clear button.
    const std::shared_ptr<TKImageView>& _backgroundView() const { return _backgroundImageView; }
    const std::shared_ptr<TKControl>& _clearButton() const { return _clearButtonControl; }
    // The label that shows the text.
    const std::shared_ptr<TKLabel>& _textLabel() const { return _label; }
    // The caret: shown while the field edits, after the text (or where the
    // text starts, while there is none).
    const std::shared_ptr<TKView>& _caret() const { return _caretView; }

    // --- Editing
    std::shared_ptr<TKTextFieldDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<TKTextFieldDelegate>& delegate) { _delegate = delegate; }
    bool isEditing() const { return _editing; }
    // The keyboard's return key: the delegate is asked what it does.
    void returnKeyPressed();
    // Typing while the field edits: `text` goes at the end, or the last
    // character goes; with all the text selected, either replaces all of it.
    // The delegate may refuse any change.
    void insertText(const std::string& text);
    void deleteBackward();
    // Selects all the text while the field edits (nothing without text);
    // the selection lasts until the next change of the text or the end of editing.
    void selectAll();
    bool isAllTextSelected() const { return _allTextSelected; }
    // A hardware keyboard's key while the field edits: a character goes in
    // as typed, backspace deletes backward and return is the return key.
    // Keys held with command, control or option, and keys that type no
    // character (escape, tab, the arrows), go on up the responder chain, as
    // does every key while the field does not edit. A release is taken as
    // its press would be.
    bool handleKeyEvent(const TKKeyEvent& event) override;
    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;

    // What the field shows now.
    std::string displayedText() const;

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

private:
    void _replaceRangeWithString(std::size_t location, std::size_t length, const std::string& replacement);
    void _updateLabel();
    void _updateClearButton();
    bool _isClearButtonShown() const;
    void _clearButtonTapped();
    void _layoutCaret();

    std::shared_ptr<TKLabel> _label;
    std::shared_ptr<TKImageView> _backgroundImageView;
    std::shared_ptr<TKControl> _clearButtonControl;
    std::shared_ptr<TKImageView> _clearButtonImageView;
    std::shared_ptr<TKView> _caretView;
    std::shared_ptr<TKImage> _background;
    std::shared_ptr<const TKColor> _textColor;
    std::shared_ptr<const TKColor> _placeholderColor;
    std::weak_ptr<TKTextFieldDelegate> _delegate;
    TKTextFieldViewMode _clearButtonMode = TKTextFieldViewMode::Never;
    double _minimumFontSize = 0;
    long _returnKeyType = 0;
    bool _editing = false;
    bool _allTextSelected = false;
    std::string _text;
    std::string _placeholder;
    bool _secureTextEntry = false;
    long _keyboardType = 0;
    TKTextAutocapitalizationType _autocapitalizationType = TKTextAutocapitalizationType::Sentences;
    TKTextAutocorrectionType _autocorrectionType = TKTextAutocorrectionType::Default;
    TKKeyboardAppearance _keyboardAppearance = TKKeyboardAppearance::Default;
};
