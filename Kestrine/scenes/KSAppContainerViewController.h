#pragma once

#include "scenes/KSLayoutElementViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

// The layout element view controller of an application. It shows no app
// view yet: a display-mode change is done at once.
class KSAppContainerViewController : public KSLayoutElementViewController {
public:
    static constexpr std::string_view kClassName = "KSAppContainerViewController";

    using KSLayoutElementViewController::KSLayoutElementViewController;

    std::string className() const override { return std::string(kClassName); }

    std::int64_t displayMode() const { return _displayMode; }
    // `completion` runs once, when the change is done.
    virtual void
    setDisplayModeOptionsWithAnimationFactoryCompletion(std::int64_t displayMode, std::uint64_t options,
                                                        const std::shared_ptr<Object>& animationFactory,
                                                        std::function<void()> completion);

private:
    std::int64_t _displayMode = 0;
};
