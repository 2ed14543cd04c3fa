#pragma once

#include "alerts/KSAlertView.h"

#include <cstddef>
#include <memory>
#include <string>

class TKButton;
class TKLabel;
class TKTextField;

// The display of a USSD alert: a "PLEASE_WAIT" page until the first string,
// then the string with a dismiss button and, when the network asks for a
// reply, a reply button that opens the reply page.
class KSUSSDAlertDisplay : public KSAlertView {
public:
    static constexpr std::size_t kMaximumReplyLength = 182;

    static std::shared_ptr<KSUSSDAlertDisplay> withFrame(const Rect& frame);
    // Use withFrame: it also puts the text in.
    explicit KSUSSDAlertDisplay(const Rect& frame);

    void alertDisplayWillBecomeVisible() override;
    // The buttons along the bottom, the text centred in the room above them.
    void layoutSubviews() override;
    void alertStringAvailable(const std::string& string);
    void displayString(const std::string& string);
    bool allowsResponse() const { return _allowsResponse; }
    void setAllowsResponse(bool allowsResponse);

    // Whether an edit of the reply replacing `replacedLength` characters with
    // `insertedLength` may go ahead.
    bool textFieldShouldInsertTextReplacingRange(std::size_t replacedLength,
                                                 std::size_t insertedLength) const;
    void _textChanged() { _updateCharsRemaining(); }

    // What is on screen.
    std::string displayedString() const;
    bool isShowingProgress() const { return _showingProgress; }
    bool hasReplyButton() const { return _replyButton != nullptr; }
    const std::shared_ptr<TKButton>& dismissButton() const { return _dismissButton; }
    const std::shared_ptr<TKButton>& replyButton() const { return _replyButton; }
    bool isShowingReplyPage() const { return _showingReplyPage; }
    const std::shared_ptr<TKTextField>& responseField() const { return _responseField; }
    std::string charsRemainingText() const;

private:
    void _setupResponseBar();
    std::shared_ptr<TKButton> _makeButton(const std::string& title, void (KSUSSDAlertDisplay::*action)());
    void _setSentResponse();

    std::shared_ptr<TKLabel> _textView;
    std::shared_ptr<TKLabel> _charsRemainingView;
    std::shared_ptr<TKTextField> _responseField;
    bool _allowsResponse = false;
    std::shared_ptr<TKButton> _dismissButton;
    std::shared_ptr<TKButton> _replyButton;
    bool _showingProgress = false;
    bool _showingReplyPage = false;

    friend class KSUSSDAlertDisplayTestApi;

    void _updateCharsRemaining();
    void _replyClicked();
    void _okayClicked();
    void _cancelClicked();
};
