#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <string>

class KSApplication;
class KSProxyRemoteView;

// A sheet: the view a system application registered under an identifier,
// shown by the sheet controller over everything. It holds the identifier's
// proxy view (KSRemoteViewsController) while it exists and gives it back
// when the sheet ends. As large as the main screen. Main thread.
class KSSheetView final : public TKView {
    struct Key {};

public:
    // A sheet holding the identifier's proxy view, framed as the main screen.
    static std::shared_ptr<KSSheetView> make(const std::string& remoteViewIdentifier,
                                             std::shared_ptr<KSApplication> application,
                                             bool wasPresentedAnimated);
    // Use make.
    KSSheetView(Key, const std::string& remoteViewIdentifier, std::shared_ptr<KSApplication> application,
                bool wasPresentedAnimated);

    const std::string& remoteViewIdentifier() const;
    const std::shared_ptr<KSApplication>& application() const { return _app; }
    bool wasPresentedAnimated() const { return _wasPresentedAnimated; }
    const std::shared_ptr<KSProxyRemoteView>& remoteProxyView() const { return _remoteProxyView; }

    // The sheet is torn down: the proxy view goes back to the registry.
    // Called before the sheet view is removed.
    void noteSheetDidEnd();

private:
    const std::shared_ptr<KSProxyRemoteView> _remoteProxyView;
    std::shared_ptr<KSApplication> _app;
    bool _wasPresentedAnimated;
};
