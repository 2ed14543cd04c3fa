/*
 * Decides from an application's classic settings whether its zoom needs a layout override, and
 * builds one from the session's status bar insets if so.
 */
#include "car/KSCorvidIconLayoutOverrideStrategyFactory.h"

#include "applications/KSApplication.h"
#include "base/KSGeometryHelpers.h"
#include "car/KSCarWindowLayoutStrategy.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "homescreen/KSIconLayoutOverrideStrategy.h"

std::shared_ptr<const KSIconLayoutOverrideStrategy>
KSCorvidIconLayoutOverrideStrategyFactory::overrideStrategyForApplicationAnimation(
    const KSApplication* application, const KSCorvidScreenController& screenController) {
    // A missing application takes the same exit, so callers must accept null as "no override".
    if (!application || !application->classic().disablesJailForDisplay(screenController.dizDisplay())) {
        return nullptr;
    }
    const EdgeInsets insets =
        KSCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(screenController.sessionConfiguration().get());
    // Negating turns the insets into outsets: 20 at an edge becomes -20 there.
    return std::make_shared<const KSIconLayoutOverrideStrategy>(KSEdgeInsetsNegate(insets), true);
}
