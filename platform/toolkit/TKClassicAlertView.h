#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <string>
#include <vector>

class TKLabel;

// The classic alert view: a panel of fixed width with a title, a body text
// and a column of buttons, laid out top to bottom by layout(), which also
// fits the panel's height to them. The title and the body wrap within their
// line limits (0: none). Main thread only.
class TKClassicAlertView : public TKView {
public:
    static constexpr double kWidth = 284;
    static constexpr double kInset = 16;
    static constexpr double kSpacing = 8;
    static constexpr double kButtonHeight = 44;

    // No title label for an empty title, no body label for an empty message.
    TKClassicAlertView(const std::string& title, const std::string& message);

    const std::shared_ptr<TKLabel>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<TKLabel>& bodyTextLabel() const { return _bodyTextLabel; }
    // The index of the new button.
    long addButtonWithTitle(const std::string& title);
    const std::vector<std::shared_ptr<TKLabel>>& buttons() const { return _buttons; }
    long numberOfButtons() const { return static_cast<long>(_buttons.size()); }

    // The lines the title takes at the panel's width, without a limit; 0 without a title.
    long numberOfTitleLines() const;
    void setTitleMaxLineCount(long lines) { _titleMaxLineCount = lines; }
    void setBodyTextMaxLineCount(long lines) { _bodyTextMaxLineCount = lines; }
    long titleMaxLineCount() const { return _titleMaxLineCount; }
    long bodyTextMaxLineCount() const { return _bodyTextMaxLineCount; }

    // Places the labels (adding them the first time) and buttons and sets the
    // panel's height; the origin stays.
    virtual void layout();

private:
    std::shared_ptr<TKLabel> _titleLabel;
    std::shared_ptr<TKLabel> _bodyTextLabel;
    std::vector<std::shared_ptr<TKLabel>> _buttons;
    long _titleMaxLineCount = 0;
    long _bodyTextMaxLineCount = 0;
};
