#pragma once

#include "scenes/KSSceneLayoutViewController.h"

#include <memory>
#include <string_view>

class KSCorvidSessionConfiguration;

// The car display's scene layout: its layout states are portrait only,
// applications are always shown live, and everything is laid out beside the
// car status bar, except an application that does without the screen's
// frame, which takes the whole display. Main thread only.
class KSCorvidSceneLayoutViewController final : public KSSceneLayoutViewController {
public:
    // The configuration is required.
    KSCorvidSceneLayoutViewController(std::shared_ptr<WKSDisplay> display,
                                      std::shared_ptr<KSCorvidSessionConfiguration> configuration);

    Rect referenceFrameForEntityInLayoutState(const KSWorkspaceEntity& entity,
                                              const std::shared_ptr<KSLayoutState>& layoutState) const override;
    Rect referenceFrameForIdentifierInLayoutState(std::string_view identifier,
                                                  const std::shared_ptr<KSLayoutState>& layoutState) const override;
    Rect referenceBoundsForEntityInLayoutState(const KSWorkspaceEntity& entity,
                                               const std::shared_ptr<KSLayoutState>& layoutState) const override;
    Rect referenceBoundsForIdentifierInLayoutState(std::string_view identifier,
                                                   const std::shared_ptr<KSLayoutState>& layoutState) const override;

protected:
    void _addLayoutElementViewControllerForLayoutElementEntity(
        const std::shared_ptr<KSLayoutElementViewController>& controller,
        const std::shared_ptr<KSLayoutElement>& element, const std::shared_ptr<KSWorkspaceEntity>& entity) override;

private:
    // The display beside the car status bar; the whole display for an
    // application that does without the screen's frame there.
    Rect _referenceFrameForApplicationIdentifier(std::string_view identifier) const;

    const std::shared_ptr<KSCorvidSessionConfiguration> _configuration;
};
