#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class KSScreenshotManagerDataSourceProtocol;
class TKImage;
class TKScreen;
class WKSDisplay;
class KSScreenshotPersistenceCoordinator;
class KSScreenshotProvider;

// Takes a screenshot of every eligible screen at once: the main screen and,
// while a car is attached, the car's. Each captured screen flashes white, its
// picture goes to the camera roll, and the applications in the foreground on
// its display hear that a screenshot was taken; one sound plays for the lot.
// A request made while an earlier one's pictures are still being saved is
// refused. Made once at start-up; main thread only.
class KSScreenshotManager final : public Object {
public:
    // One entry per captured display, in capture order.
    using Screenshots = std::vector<std::pair<std::shared_ptr<WKSDisplay>, std::shared_ptr<TKImage>>>;
    using Completion = std::function<void(const Screenshots& screenshots)>;

    static constexpr std::uint32_t kScreenshotSoundID = 1108;

    // With a new persistence coordinator. Which displays may be captured, and
    // the scenes in front on them, it asks of the backlight's host.
    explicit KSScreenshotManager(std::shared_ptr<KSScreenshotManagerDataSourceProtocol> dataSource);
    KSScreenshotManager(std::shared_ptr<KSScreenshotManagerDataSourceProtocol> dataSource,
                        std::shared_ptr<KSScreenshotPersistenceCoordinator> persistenceCoordinator);

    const std::shared_ptr<KSScreenshotManagerDataSourceProtocol>& dataSource() const { return _dataSource; }

    void saveScreenshots();
    // The completion (if any) runs before this returns, before the pictures
    // are saved, with what was captured (empty when nothing was).
    void saveScreenshotsWithCompletion(const Completion& completion);

    const std::shared_ptr<KSScreenshotPersistenceCoordinator>& _persistenceCoordinator() const {
        return _persistenceCoordinatorStorage;
    }
    void _setPersistenceCoordinator(std::shared_ptr<KSScreenshotPersistenceCoordinator> coordinator) {
        _persistenceCoordinatorStorage = std::move(coordinator);
    }

private:
    void _sendScreenshotActionToScenesOfDisplay(const std::shared_ptr<WKSDisplay>& display) const;

    const std::shared_ptr<KSScreenshotManagerDataSourceProtocol> _dataSource;
    std::shared_ptr<KSScreenshotPersistenceCoordinator> _persistenceCoordinatorStorage;

    // The providers of the screens the policy lets be captured, in order.
    std::vector<std::shared_ptr<KSScreenshotProvider>> _fetchEligibleScreenshotProvidersForSnapshotting();
    std::shared_ptr<KSScreenshotProvider> _providerForScreen(const std::shared_ptr<TKScreen>& screen) const;
};
