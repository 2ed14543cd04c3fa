#pragma once

#include "foundation/Date.h"

#include <memory>
#include <optional>
#include <string>

class TKImage;
struct TDAccessoryIcon;

// What a default banner view shows, as the banner's item describes it.
class KSDefaultBannerViewSource {
public:
    virtual ~KSDefaultBannerViewSource() = default;

    virtual std::optional<std::string> title() const = 0;
    virtual std::optional<std::string> subtitle() const = 0;
    virtual std::optional<std::string> message() const = 0;
    // The real message when privacy hides it behind the topic.
    virtual std::optional<std::string> suppressedMessage() const = 0;
    virtual std::optional<Date> sourceDate() const = 0;
    virtual std::shared_ptr<TKImage> iconImage() const = 0;
    virtual std::optional<std::string> attachmentText() const = 0;
    virtual std::shared_ptr<TKImage> attachmentImage() const = 0;
    virtual bool showMessagePreview() const = 0;
    // The small picture after the title; none when there is none.
    virtual const TDAccessoryIcon* accessoryIconMask() const = 0;
};
