#pragma once

#include "welkin/WKApplicationLibraryObserver.h"

#include <functional>

// An observer that hears of added, updated, removed and demoted applications
// before every other observer, through these calls in place of the plain
// ones, and finishes its work first: the others hear of the change once it
// has called the completion, and later changes wait until then. The calls
// come on the library's queue; the completion may be called from any thread,
// once.
class WKApplicationLibraryPreInstallClient : public WKApplicationLibraryObserver {
public:
    using Completion = std::function<void()>;

    virtual void applicationLibraryWillNotifyDidAddApplicationsCompletion(
        const std::shared_ptr<WKApplicationLibrary>& library, const Applications& applications,
        Completion completion) = 0;
    virtual void applicationLibraryWillNotifyDidReplaceApplicationsWithApplicationsCompletion(
        const std::shared_ptr<WKApplicationLibrary>& library, const Applications& applications,
        const Applications& newApplications, Completion completion) = 0;
    virtual void applicationLibraryDidRemoveApplicationsCompletion(
        const std::shared_ptr<WKApplicationLibrary>& library, const Applications& applications,
        Completion completion) = 0;
    virtual void applicationLibraryDidDemoteApplicationsCompletion(
        const std::shared_ptr<WKApplicationLibrary>& library, const Applications& applications,
        Completion completion) = 0;
};
