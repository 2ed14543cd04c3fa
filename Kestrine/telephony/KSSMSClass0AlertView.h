#pragma once

#include "alerts/KSAlertView.h"

#include <memory>
#include <string>

class KSSMSClass0AlertDisplayDelegate;
class TKButton;
class TKLabel;

// The card of a class-0 message: its title, the message, a dismiss button
// and a learn-more button.
class KSSMSClass0AlertView final : public KSAlertView {
public:
    static std::shared_ptr<KSSMSClass0AlertView> withFrame(const Rect& frame);
    // Use withFrame: it also puts the title and message in.
    explicit KSSMSClass0AlertView(const Rect& frame);

    const std::string& messageString() const { return _messageString; }
    void setMessageString(const std::string& message);
    // Held unretained by the design; weakly here.
    void setDelegate(const std::shared_ptr<KSSMSClass0AlertDisplayDelegate>& delegate) {
        _delegate = delegate;
    }

    void alertDisplayWillBecomeVisible() override;
    // The card in the middle, the message cut to the room between the title
    // and the buttons; the learn-more button near the bottom.
    void layoutSubviews() override;
    const std::shared_ptr<TKLabel>& messageTextLabel() const { return _messageTextLabel; }
    void dismissButtonClicked() { dismiss(); }
    void learnMoreButtonClicked();

private:
    std::string _messageString;
    std::weak_ptr<KSSMSClass0AlertDisplayDelegate> _delegate;
    std::shared_ptr<TKLabel> _messageTitleLabel;
    std::shared_ptr<TKLabel> _messageTextLabel;
    std::shared_ptr<TKButton> _dismissButton;
    std::shared_ptr<TKButton> _learnMoreButton;
};
