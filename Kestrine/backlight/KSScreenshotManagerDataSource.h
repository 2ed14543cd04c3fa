#pragma once

#include "foundation/Object.h"

#include <memory>
#include <vector>

class KSScreenshotManager;
class TKScreen;

// What a screenshot manager asks for the screens to capture.
class KSScreenshotManagerDataSourceProtocol {
public:
    virtual ~KSScreenshotManagerDataSourceProtocol() = default;

    // The screens, in capture order.
    virtual std::vector<std::shared_ptr<TKScreen>>
    screenshotManagerDefaultScreensToScreenshot(const KSScreenshotManager& manager) = 0;
};

// The shell's screens: the toolkit's main screen, then the car's screen
// while a car screen is attached to the car screen manager. Main thread only.
class KSScreenshotManagerDataSource final : public Object, public KSScreenshotManagerDataSourceProtocol {
public:
    std::vector<std::shared_ptr<TKScreen>>
    screenshotManagerDefaultScreensToScreenshot(const KSScreenshotManager& manager) override;
};
