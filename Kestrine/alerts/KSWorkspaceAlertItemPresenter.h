#pragma once

#include "workspace/KSAlertItemProvider.h"

// The alert items the main workspace asks for, put up through the shell's
// alert items controller, and the modal alerts of its presentation host.
class KSWorkspaceAlertItemPresenter final : public KSAlertItemProvider {
public:
    void activateInsecureDrawingNotice(const std::string& processName) override;
    void activateRetiredPhotoApplicationNotice(bool offersMigration) override;
    bool isShowingModalAlert() const override;
};
