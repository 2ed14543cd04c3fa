#include "animations/KSAnimationProviders.h"

#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"

KSAnimationProviders KSAnimationProviders::ofMainWorkspace() {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    return workspace ? workspace->animationProviders() : KSAnimationProviders{};
}
