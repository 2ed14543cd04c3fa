#pragma once

// Whether the main display's policy lets the home screen be edited and its
// today page be shown now; the shell registers it when it starts. Without it
// neither is allowed.
class KSHomeScreenCapabilityPolicy {
public:
    virtual ~KSHomeScreenCapabilityPolicy() = default;

    virtual bool allowsHomeScreenEditing() = 0;
    virtual bool allowsTodayView() = 0;
};
