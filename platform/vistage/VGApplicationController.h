#pragma once

#include "vistage/VGLaunchStateRequest.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <vector>

class VGApplicationLaunchCompatibilityInfo;
class WKApplicationInfo;

// The keeper of the launch images the library generates: it draws them for
// the launches of the applications it is given, ahead of their first launch,
// and drops those of applications that went. The host's subclass says which
// applications it keeps images for and how their launches look on its
// devices. Main thread only.
class VGApplicationController : public Object {
public:
    using Applications = std::vector<std::shared_ptr<WKApplicationInfo>>;
    using LaunchRequests = std::vector<std::shared_ptr<VGLaunchStateRequest>>;

    // How long drawing one image may take on the clock before it is dropped.
    static constexpr double kLaunchImageGenerationTimeout = 2.0;

    // For each application that leaves its launch images to the library, an
    // image for each of its launch requests, unless a fitting one is stored.
    // `firstImageIsReady` (may be empty) runs once, when the first
    // application's images are there (at once when none has any).
    void captureOrUpdateLaunchImagesForApplicationsFirstImageIsReady(const Applications& applications,
                                                                    const std::function<void()>& firstImageIsReady);
    // Deletes the generated launch images of the applications' main scenes;
    // forgetting the applications also takes every stored image of theirs.
    void removeCachedLaunchImagesForApplicationsForgettingApps(const Applications& applications, bool forgettingApps);

    // The launches an image is drawn for: the main display upright, with the
    // status bar, in the application's launch interface.
    virtual LaunchRequests
    launchRequestsForApplicationWithCompatibilityInfo(const std::shared_ptr<const WKApplicationInfo>& application,
                                                      const VGApplicationLaunchCompatibilityInfo& compatibilityInfo) const;
    // The installed applications the host keeps images for: only system ones
    // when `bySystem`, only those that leave their launch images to the
    // library when `byVistage`.
    virtual Applications _allApplicationsFilteredBySystemByVistage(bool bySystem, bool byVistage) const = 0;
};
