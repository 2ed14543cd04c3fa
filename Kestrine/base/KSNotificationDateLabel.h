#pragma once

#include "foundation/Date.h"

#include <memory>
#include <optional>

class TKLabel;

// Hears when a date label's text changed (a countdown ticked).
class KSDateLabelDelegate {
public:
    virtual ~KSDateLabelDelegate() = default;
    virtual void dateLabelDidChange(TKLabel& label) = 0;
};

// A label that shows a date and keeps it current: the rows treat every such
// label alike, as their delegate, and recycle it when they let it go.
class KSNotificationDateLabel {
public:
    virtual ~KSNotificationDateLabel() = default;
    virtual void setStartDateWithTimeZone(std::optional<Date> date,
                                          const std::optional<std::string>& timeZone) = 0;
    virtual void setEndDateWithTimeZone(std::optional<Date> date,
                                        const std::optional<std::string>& timeZone) = 0;
    // Held weakly.
    virtual void setDelegate(const std::shared_ptr<KSDateLabelDelegate>& delegate) = 0;
    virtual void prepareForReuse() = 0;
};
