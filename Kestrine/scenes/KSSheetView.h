#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <string>

class KSApplication;

// A sheet: a view of an application, shown by the sheet controller over
// everything, that stands for the remote view the application registered
// under an identifier. As large as the main screen. Main thread.
class KSSheetView final : public TKView {
public:
    KSSheetView(std::string remoteViewIdentifier, std::shared_ptr<KSApplication> application,
                bool wasPresentedAnimated);

    const std::string& remoteViewIdentifier() const { return _remoteViewIdentifier; }
    const std::shared_ptr<KSApplication>& application() const { return _app; }
    bool wasPresentedAnimated() const { return _wasPresentedAnimated; }

private:
    std::string _remoteViewIdentifier;
    std::shared_ptr<KSApplication> _app;
    bool _wasPresentedAnimated;
};
