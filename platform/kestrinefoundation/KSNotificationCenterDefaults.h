#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// The notification centre's widgets.
// Stored in the shell's own domain, each under its property's name.
class KSNotificationCenterDefaults final : public KSAbstractDefaults {
public:
    bool isBatteryWidgetAlwaysAvailable() const;
    bool isWidgetLoggingEnabled() const;
    bool showInternalWidgets() const;
    bool showWidgetSnapshotDebugLabels() const;

private:
    void _bindAndRegisterDefaults() override;
};
