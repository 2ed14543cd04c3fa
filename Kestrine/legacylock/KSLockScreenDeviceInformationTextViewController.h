#pragma once

#include "toolkit/TKViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSLockScreenDeviceInformationTextView;
class PWProfileConnection;

// Fills the older lock screen's device-information text: in lost mode the
// owner's footnote, else the management profile's lost-device message and
// the asset tag; and the supervision notice of a supervised device. It
// follows management changes while its view is on screen. Main thread.
class KSLockScreenDeviceInformationTextViewController final : public TKViewController {
public:
    std::shared_ptr<KSLockScreenDeviceInformationTextView> deviceInformationTextView();
    bool isInLostMode() const { return _inLostMode; }
    void setInLostMode(bool inLostMode);

    // The supervision notice of a supervised device, naming its organisation when the
    // cloud configuration does; none for a device that is not supervised.
    static std::optional<std::string> supervisionNoticeForConnection(const PWProfileConnection& connection);
    // The information lines: the lost-mode footnote's lines in lost mode, else the
    // lost-device message and the asset tag that are not empty.
    static std::vector<std::string> deviceInformationLinesInLostMode(bool inLostMode,
                                                                     const PWProfileConnection& connection);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void _profileStateChangedNotification();
    void _updateText();

    bool _inLostMode = false;
};
