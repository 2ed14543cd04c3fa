#include "scenes/KSSheetView.h"

#include "toolkit/TKScreen.h"

KSSheetView::KSSheetView(std::string remoteViewIdentifier, std::shared_ptr<KSApplication> application,
                         bool wasPresentedAnimated)
    : TKView(TKScreen::mainScreen()->bounds()), _remoteViewIdentifier(std::move(remoteViewIdentifier)),
      _app(std::move(application)), _wasPresentedAnimated(wasPresentedAnimated) {}
