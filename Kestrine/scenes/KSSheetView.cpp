#include "scenes/KSSheetView.h"

#include "base/KSShellServices.h"
#include "scenes/KSProxyRemoteView.h"
#include "scenes/KSRemoteViewsController.h"

#include "toolkit/TKScreen.h"

std::shared_ptr<KSSheetView> KSSheetView::make(const std::string& remoteViewIdentifier,
                                               std::shared_ptr<KSApplication> application,
                                               bool wasPresentedAnimated) {
    auto sheet = std::make_shared<KSSheetView>(Key{}, remoteViewIdentifier, std::move(application),
                                               wasPresentedAnimated);
    sheet->_remoteProxyView->setFrame(TKScreen::mainScreen()->bounds());
    sheet->addSubview(sheet->_remoteProxyView);
    return sheet;
}

KSSheetView::KSSheetView(Key, const std::string& remoteViewIdentifier,
                         std::shared_ptr<KSApplication> application, bool wasPresentedAnimated)
    : TKView(TKScreen::mainScreen()->bounds()),
      _remoteProxyView(KSShellServices::current().scenes().remoteViewsController()->proxyRemoteViewForIdentifier(
          remoteViewIdentifier)),
      _app(std::move(application)), _wasPresentedAnimated(wasPresentedAnimated) {}

const std::string& KSSheetView::remoteViewIdentifier() const {
    return _remoteProxyView->remoteViewIdentifier();
}

void KSSheetView::noteSheetDidEnd() {
    KSShellServices::current().scenes().remoteViewsController()->unregisterProxyRemoteView(_remoteProxyView);
}
