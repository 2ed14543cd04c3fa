#pragma once

#include "telephony/KSUSSDAlert.h"

#include <memory>
#include <string>
#include <vector>

class KSSMSClass0AlertView;
class KSSMSClass0Messages;
class NotificationCenter;
class ToneAlert;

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

    // `messages`: the messages that made it, whose tone stops as it goes.
    KSSMSClass0Alert(const std::string& string, std::weak_ptr<KSSMSClass0Messages> messages);

    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    void deactivate() override;
    bool allowsStackingOfAlert(const std::shared_ptr<KSAlert>&) const override { return true; }
    // Presents the page that explains class-0 messages.
    void smsClass0AlertDisplayDidTapLearnMoreButton(KSSMSClass0AlertView& view) override;

private:
    std::weak_ptr<KSSMSClass0Messages> _messages;
};

// The class-0 messages waiting to be shown and the tone of the last one
// shown. Made once by the telephony alerts' owner; with a cellular radio it
// follows the class-0 message notification while it lives. Main thread only.
class KSSMSClass0Messages final : public Object {
    struct Key {};

public:
    static std::shared_ptr<KSSMSClass0Messages> create();
    explicit KSSMSClass0Messages(Key) {}
    ~KSSMSClass0Messages() override;
    KSSMSClass0Messages(const KSSMSClass0Messages&) = delete;
    KSSMSClass0Messages& operator=(const KSSMSClass0Messages&) = delete;

    // Shows `string` as a message from `address`.
    void alertWithStringAddress(const std::string& string, const std::string& address);
    // Plays the text-message tone, stopping the one before.
    void playMessageReceived();
    // Stops the tone of the last message shown.
    void stopTone();
    // Messages waiting for the in-call alert to go.
    std::size_t pendingMessageCount() const { return _pending.size(); }

private:
    void _messageHandler(const Value& userInfo);
    void _flush(bool forced);

    std::vector<std::string> _pending;
    int _inCallStateToken = -1;
    std::shared_ptr<ToneAlert> _tonePlayer;
    std::weak_ptr<NotificationCenter> _telephonyCenter;
    std::shared_ptr<Object> _observer;
};
