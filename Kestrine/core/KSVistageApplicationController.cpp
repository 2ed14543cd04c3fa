/*
 * Ties the application library's notices to the launch images that the base class keeps. The
 * library's four calls end in one of two helpers, which carry the list and its completion to the
 * main queue; there the images are captured or dropped and the completion is passed on or run.
 * Separately, the launch requests start from the base class's list and are resized or doubled to
 * suit the device and the application.
 */
#include "core/KSVistageApplicationController.h"

#include "applications/KSApplicationInfo.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineuiservices/KSLayoutFunctions.h"
#include "vistage/VGApplicationLaunchCompatibilityInfo.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"

#include <algorithm>

namespace {

// The library read the information dictionary from the application's bundle.
bool declaresLaunchInterface(const WKApplicationInfo& application) {
    // One of the two keys is enough, and only its presence is tested: an entry that is there but
    // empty still counts as a launch interface.
    const Value& info = application.infoDictionary();
    return !info[VGLaunchStoryboardNameKey].isNull() || !info[VGLaunchStoryboardsKey].isNull();
}

bool supportsTablet(const WKApplicationInfo& application) {
    // The cast is made on a pointer, so an application of another class gives null, and so false,
    // instead of throwing. The types are bit flags: an application for both phone and tablet
    // counts as a tablet one.
    const auto* info = dynamic_cast<const KSApplicationInfo*>(&application);
    return info && (info->supportedTypes() & KSApplicationTypeTablet) != 0;
}

} // namespace

std::shared_ptr<KSVistageApplicationController> KSVistageApplicationController::create() {
    auto controller = std::make_shared<KSVistageApplicationController>();
    // Observing starts only after make_shared has returned: sharedFromThis needs an owner, which
    // does not exist yet while the constructor runs.
    controller->_startObserving();
    return controller;
}

std::shared_ptr<KSVistageApplicationController> KSApplicationServices::vistageApplicationController() {
    return _made(_vistageApplicationController, &KSVistageApplicationController::create);
}

KSVistageApplicationController::KSVistageApplicationController() = default;

KSVistageApplicationController::~KSVistageApplicationController() {
    // The library is null when the object was constructed directly and never started observing.
    // The raw pointer is passed because sharedFromThis no longer works during destruction.
    if (_applicationLibrary) {
        _applicationLibrary->removeObserver(this);
    }
}

void KSVistageApplicationController::_startObserving() {
    _applicationLibrary = WKApplicationLibrary::sharedInstance();
    _applicationLibrary->addObserver(sharedFromThis<KSVistageApplicationController>());
}

// The two filters add up: with both flags set, only system applications that declare a launch
// interface remain, and with neither, all installed ones do. Before observing has started there is
// no library and the list is empty.
KSVistageApplicationController::Applications
KSVistageApplicationController::_allApplicationsFilteredBySystemByVistage(bool bySystem, bool byVistage) const {
    Applications applications = _applicationLibrary ? _applicationLibrary->allInstalledApplications() : Applications{};
    if (bySystem) {
        std::erase_if(applications, [](const auto& application) {
            return application->type() != WKApplicationType::System;
        });
    }
    if (byVistage) {
        std::erase_if(applications, [](const auto& application) { return !declaresLaunchInterface(*application); });
    }
    return applications;
}

VGApplicationController::LaunchRequests KSVistageApplicationController::launchRequestsForApplicationWithCompatibilityInfo(
    const std::shared_ptr<const WKApplicationInfo>& application,
    const VGApplicationLaunchCompatibilityInfo& compatibilityInfo) const {
    const bool tabletApplication = supportsTablet(*application);
    const bool sideLayout = tabletApplication && KSLayoutSupportsSideLayoutRole();
    const double sideWidth = KSLayoutDefaultSideLayoutElementWidth();
    // This and sideLayout cannot both be true, since one needs a tablet application and the other
    // rules it out. A request is therefore either resized or doubled, never both.
    const bool phoneOnTablet = KSDeviceIsTablet() && !tabletApplication;
    LaunchRequests requests;
    for (const auto& request :
         VGApplicationController::launchRequestsForApplicationWithCompatibilityInfo(application, compatibilityInfo)) {
        if (phoneOnTablet) {
            request->setReferenceSize(KSPhoneOnPadFallbackLaunchSize());
        }
        requests.push_back(request);
        if (sideLayout) {
            // The side request is a copy, so the full-width one already in the list keeps its
            // size. With a side width of 320, a natural size of 1024 by 768 is followed by one of
            // 320 by 768; two base requests become four.
            auto side = std::make_shared<VGLaunchStateRequest>(*request);
            side->setNaturalSize(Size{sideWidth, request->naturalSize().height});
            requests.push_back(std::move(side));
        }
    }
    return requests;
}

void KSVistageApplicationController::applicationLibraryWillNotifyDidAddApplicationsCompletion(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Applications& applications, Completion completion) {
    _captureOnMainQueue(applications, std::move(completion));
}

void KSVistageApplicationController::applicationLibraryWillNotifyDidReplaceApplicationsWithApplicationsCompletion(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Applications& applications,
    const Applications& newApplications, Completion completion) {
    // The old list serves only for this check; the images are captured for the new applications.
    KS_PARAMETER_ASSERT(applications.size() == newApplications.size());
    _captureOnMainQueue(newApplications, std::move(completion));
}

void KSVistageApplicationController::applicationLibraryDidRemoveApplicationsCompletion(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Applications& applications, Completion completion) {
    _forgetOnMainQueue(applications, std::move(completion));
}

void KSVistageApplicationController::applicationLibraryDidDemoteApplicationsCompletion(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Applications& applications, Completion completion) {
    _forgetOnMainQueue(applications, std::move(completion));
}

void KSVistageApplicationController::_captureOnMainQueue(Applications applications, Completion completion) {
    // A weak pointer lets the controller go away while the block waits in the queue.
    const std::weak_ptr<KSVistageApplicationController> weakSelf = sharedFromThis<KSVistageApplicationController>();
    DispatchQueue::main()->async([weakSelf, applications = std::move(applications), completion = std::move(completion)] {
        if (const auto self = weakSelf.lock()) {
            self->captureOrUpdateLaunchImagesForApplicationsFirstImageIsReady(applications, completion);
        } else {
            // With the controller gone nothing is captured, but the completion still runs, so
            // whoever waits for it is not held up.
            completion();
        }
    });
}

void KSVistageApplicationController::_forgetOnMainQueue(Applications applications, Completion completion) {
    const std::weak_ptr<KSVistageApplicationController> weakSelf = sharedFromThis<KSVistageApplicationController>();
    DispatchQueue::main()->async([weakSelf, applications = std::move(applications), completion = std::move(completion)] {
        if (const auto self = weakSelf.lock()) {
            self->removeCachedLaunchImagesForApplicationsForgettingApps(applications, true);
        }
        // Runs after the removal, and also when the controller is gone and there was nothing to
        // remove.
        completion();
    });
}
