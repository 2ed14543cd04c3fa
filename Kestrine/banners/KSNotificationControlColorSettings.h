#pragma once

#include "foundation/Object.h"

#include <memory>

class KSControlColorSettings;

// The two layers of one kind of control on the notification backdrops: a
// vibrant layer that tints the blur behind the control (absent on reduced
// graphics) and an overlay layer drawn on top. Better graphics (quality 11
// and up) take the tints from the notification-centre tunables as they are
// when the pair is made; reduced graphics use fixed colours. Immutable; made
// on the main thread.
class KSNotificationControlColorSettings final : public Object {
public:
    KSNotificationControlColorSettings(std::shared_ptr<const KSControlColorSettings> vibrantSettings,
                                       std::shared_ptr<const KSControlColorSettings> overlaySettings);

    static std::shared_ptr<const KSNotificationControlColorSettings> editButtonSettingsWithGraphicsQuality(long quality);
    static std::shared_ptr<const KSNotificationControlColorSettings>
    actionButtonSettingsWithGraphicsQuality(long quality);
    // The mode control: no selected tint in either layer.
    static std::shared_ptr<const KSNotificationControlColorSettings> settingsWithGraphicsQuality(long quality);

    const std::shared_ptr<const KSControlColorSettings>& vibrantSettings() const { return _vibrantSettings; }
    const std::shared_ptr<const KSControlColorSettings>& overlaySettings() const { return _overlaySettings; }

private:
    const std::shared_ptr<const KSControlColorSettings> _vibrantSettings;
    const std::shared_ptr<const KSControlColorSettings> _overlaySettings;
};
