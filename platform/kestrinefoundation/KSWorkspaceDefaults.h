#pragma once

#include "foundation/Value.h"
#include "kestrinefoundation/KSAbstractDefaults.h"

// Breadcrumbs, side-by-side multitasking and the side application.
// Stored in the shell's own domain, each under its property's name.
class KSWorkspaceDefaults final : public KSAbstractDefaults {
public:
    bool alwaysBreadcrumb() const;
    bool neverBreadcrumb() const;
    bool isTrellisEnabled() const;
    Value sideAppState() const;
    void setSideAppState(const Value& value);

private:
    void _bindAndRegisterDefaults() override;
};
