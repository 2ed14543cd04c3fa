#pragma once

#include "usernotifications/NCNotificationRequest.h"

#include "toolkit/TKView.h"

#include <memory>
#include <string>

class TKImageView;
class TKLabel;

// What a plate is made of: a faint show of what lies behind it where it
// rests on the centre's own blurred backdrop, none where it floats over
// whatever is on screen (a banner), so that its text reads over icons.
enum class NCNotificationPlateMaterial { Translucent, Opaque };

// The plate a notification shows on, in a banner and in the list: a header
// of the sender's icon, its name and how long ago the notification came, over
// its title and its message.
class NCNotificationPlateView final : public TKView {
public:
    static std::shared_ptr<NCNotificationPlateView>
    withFrame(const Rect& frame, NCNotificationPlateMaterial material = NCNotificationPlateMaterial::Translucent);
    explicit NCNotificationPlateView(const Rect& frame) : TKView(frame) {}

    void setContent(const NCNotificationContent& content);
    const std::shared_ptr<TKImageView>& iconView() const { return _iconView; }
    const std::shared_ptr<TKLabel>& headerLabel() const { return _headerLabel; }
    const std::shared_ptr<TKLabel>& dateLabel() const { return _dateLabel; }
    const std::shared_ptr<TKLabel>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<TKLabel>& messageLabel() const { return _messageLabel; }

    // "now" under a minute, then minutes, hours and days ago.
    static std::string relativeDateText(Date date, Date now);

    // A plate taller than a short look (an expanded banner) gives its
    // message as many lines as fit; a short look keeps one.
    void layoutSubviews() override;

private:
    std::shared_ptr<TKImageView> _iconView;
    std::shared_ptr<TKLabel> _headerLabel;
    std::shared_ptr<TKLabel> _dateLabel;
    std::shared_ptr<TKLabel> _titleLabel;
    std::shared_ptr<TKLabel> _messageLabel;
};
