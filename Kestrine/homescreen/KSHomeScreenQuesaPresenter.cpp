#include "homescreen/KSHomeScreenQuesaPresenter.h"

#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "scenes/KSQuesaPresenter.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"

#include <cstdint>
#include <memory>

namespace {

class KSHomeScreenQuesaPresenter final : public KSQuesaPresenter {
public:
    std::uint64_t lastPresentationSource() override {
        return static_cast<std::uint64_t>(KSSearchEtceteraLastPresentationSource());
    }

    void presentQuesaFromSourceFromBreadcrumb(std::uint64_t source, bool fromBreadcrumb) override {
        if (const std::shared_ptr<KSIconController> iconController =
                KSShellServices::current().iconController()) {
            iconController->presentQuesaFromSourceFromBreadcrumbAnimated(source, fromBreadcrumb, false);
        }
    }
};

} // namespace

void KSInstallHomeScreenQuesaPresenter() {
    KSShellServices::current().setQuesaPresenter(std::make_shared<KSHomeScreenQuesaPresenter>());
}
