/*
 * Links the scenes' Quesa presenter to the home screen: the install function hands the scenes a
 * shared presenter, which forwards each request to the icon controller's search presentation.
 */
#include "homescreen/KSHomeScreenQuesaPresenter.h"

#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconSearchPresentation.h"
#include "scenes/KSQuesaPresenter.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"

#include <cstdint>
#include <memory>

namespace {

class KSHomeScreenQuesaPresenter final : public KSQuesaPresenter {
public:
    KSSearchPresentationSource lastPresentationSource() override {
        return KSSearchEtceteraLastPresentationSource();
    }

    void presentQuesaFromSourceFromBreadcrumb(KSSearchPresentationSource source,
                                              bool fromBreadcrumb) override {
        // The icon controller is looked up for each request and not kept; without one the request
        // is dropped silently. The final false asks for no animation.
        if (const std::shared_ptr<KSIconController> iconController =
                KSShellServices::current().homeScreen().iconController()) {
            iconController->searchPresentation().presentQuesaFromSourceFromBreadcrumbAnimated(source, fromBreadcrumb, false);
        }
    }
};

} // namespace

void KSInstallHomeScreenQuesaPresenter() {
    KSShellServices::current().scenes().setQuesaPresenter(std::make_shared<KSHomeScreenQuesaPresenter>());
}
