#pragma once

#include "vistage/VGApplicationController.h"
#include "welkin/WKApplicationLibraryPreInstallClient.h"

#include <memory>

class WKApplicationLibrary;

// The shell's keeper of generated launch images: it follows the application
// library, drawing the images of applications as they arrive or change
// before anyone else hears of them and dropping those of applications that
// go, and fits the launches to the device: a phone-only application on a
// tablet launches at the phone's size, and where the device lays a narrow
// side application out, a tablet application also launches at the side's
// width. One per process, made at start-up; main thread, but for the
// library's calls, which come on its queue.
class KSVistageApplicationController final : public VGApplicationController,
                                             public WKApplicationLibraryPreInstallClient {
public:
    using Applications = VGApplicationController::Applications;
    using Completion = WKApplicationLibraryPreInstallClient::Completion;

    static std::shared_ptr<KSVistageApplicationController> create();

    // Use sharedInstance, which starts it observing the shared library.
    KSVistageApplicationController();
    ~KSVistageApplicationController() override;

    const std::shared_ptr<WKApplicationLibrary>& applicationLibrary() const { return _applicationLibrary; }

    LaunchRequests
    launchRequestsForApplicationWithCompatibilityInfo(const std::shared_ptr<const WKApplicationInfo>& application,
                                                      const VGApplicationLaunchCompatibilityInfo& compatibilityInfo)
        const override;

    void applicationLibraryWillNotifyDidAddApplicationsCompletion(const std::shared_ptr<WKApplicationLibrary>& library,
                                                                  const Applications& applications,
                                                                  Completion completion) override;
    // Both lists must be as long ("[applications count] == [updatedApplications count]").
    void applicationLibraryWillNotifyDidReplaceApplicationsWithApplicationsCompletion(
        const std::shared_ptr<WKApplicationLibrary>& library, const Applications& applications,
        const Applications& newApplications, Completion completion) override;
    void applicationLibraryDidRemoveApplicationsCompletion(const std::shared_ptr<WKApplicationLibrary>& library,
                                                           const Applications& applications,
                                                           Completion completion) override;
    void applicationLibraryDidDemoteApplicationsCompletion(const std::shared_ptr<WKApplicationLibrary>& library,
                                                           const Applications& applications,
                                                           Completion completion) override;

private:
    friend class KSVistageApplicationControllerTestApi;
    Applications _allApplicationsFilteredBySystemByVistage(bool bySystem, bool byVistage) const override;

    void _startObserving();
    // On the main queue: the images of the applications, then the completion.
    void _captureOnMainQueue(Applications applications, Completion completion);
    void _forgetOnMainQueue(Applications applications, Completion completion);

    std::shared_ptr<WKApplicationLibrary> _applicationLibrary;
};
