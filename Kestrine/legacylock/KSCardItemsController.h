#pragma once

#include "foundation/Object.h"

#include <memory>

class KSCardfoldNotificationSource;

// The service through which other processes put card items (passes that
// are relevant now) on the lock screen. It keeps the notification
// dispatcher's pass-card source, through which card items reach the lock
// screen as notifications. Main thread.
class KSCardItemsController final : public Object {
public:
    const std::shared_ptr<KSCardfoldNotificationSource>& cardfoldNotificationSource() const {
        return _cardfoldNotificationSource;
    }
    void setCardfoldNotificationSource(std::shared_ptr<KSCardfoldNotificationSource> source) {
        _cardfoldNotificationSource = std::move(source);
    }

private:
    std::shared_ptr<KSCardfoldNotificationSource> _cardfoldNotificationSource;
};
