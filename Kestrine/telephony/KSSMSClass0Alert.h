#pragma once

#include "telephony/KSUSSDAlert.h"

#include <string>

class KSSMSClass0AlertView;

// Hears the learn-more button of a class-0 message's card.
class KSSMSClass0AlertDisplayDelegate {
public:
    virtual ~KSSMSClass0AlertDisplayDelegate() = default;
    virtual void smsClass0AlertDisplayDidTapLearnMoreButton(KSSMSClass0AlertView& view) = 0;
};

// A class-0 ("flash") text message, which the network asks to be shown at
// once and not stored: a card with a dismiss and a learn-more button.
// Messages wait while an in-call alert is up, never longer than 300 s.
class KSSMSClass0Alert final : public KSUSSDAlert, public KSSMSClass0AlertDisplayDelegate {
public:
    static constexpr TimeInterval kLongestWait = 300;

    explicit KSSMSClass0Alert(const std::string& string);

    // With a cellular radio: observes the class-0 message notification; once, at start-up.
    static void registerForAlerts();
    // Shows `string` as a message from `address`.
    static void alertWithStringAddress(const std::string& string, const std::string& address);
    // Plays the text-message tone, stopping the one before.
    static void playMessageReceived();
    // Messages waiting for the in-call alert to go.
    static std::size_t pendingMessageCount();

    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    void deactivate() override;
    bool allowsStackingOfAlert(const std::shared_ptr<KSAlert>&) const override { return true; }
    // Presents the page that explains class-0 messages.
    void smsClass0AlertDisplayDidTapLearnMoreButton(KSSMSClass0AlertView& view) override;

    static void _flush(bool forced);

private:
    static void _messageHandler(const Value& userInfo);
};
