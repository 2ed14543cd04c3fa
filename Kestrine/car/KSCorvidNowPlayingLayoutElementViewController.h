#pragma once

#include "scenes/KSLayoutElementViewController.h"

// The car display's now playing in its layout: it publishes the now-playing
// element of the display, made the first time it is configured after being
// made or reused. Main thread only.
class KSCorvidNowPlayingLayoutElementViewController final : public KSLayoutElementViewController {
public:
    static constexpr std::string_view kClassName = "KSCorvidNowPlayingLayoutElementViewController";

    using KSLayoutElementViewController::KSLayoutElementViewController;

    // Lets layouts make the class by its name; once is enough.
    static void registerClassForLayout();

    std::string className() const override { return std::string(kClassName); }
    // The element has no content of its own: the car's now-playing window,
    // below the layout's window, draws the screen, so the element's empty
    // view lets the touches on it through to that screen's controls.
    void viewDidLoad() override;
    // The entity must be a car now-playing entity.
    void configureWithEntityForElementLayoutState(const std::shared_ptr<KSWorkspaceEntity>& entity,
                                                  const std::shared_ptr<KSLayoutElement>& element,
                                                  const std::shared_ptr<KSLayoutState>& layoutState) override;
};
