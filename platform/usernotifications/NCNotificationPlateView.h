#pragma once

#include "usernotifications/NCNotificationRequest.h"

#include "toolkit/TKView.h"

#include <memory>

class TKLabel;

// The plate a notification shows on, in a banner and in the list: its title
// over its message.
class NCNotificationPlateView final : public TKView {
public:
    static std::shared_ptr<NCNotificationPlateView> withFrame(const Rect& frame);
    explicit NCNotificationPlateView(const Rect& frame) : TKView(frame) {}

    void setContent(const NCNotificationContent& content);
    const std::shared_ptr<TKLabel>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<TKLabel>& messageLabel() const { return _messageLabel; }

private:
    std::shared_ptr<TKLabel> _titleLabel;
    std::shared_ptr<TKLabel> _messageLabel;
};
