#include "animations/KSUIAnimationControllerCoordinating.h"

#include "animations/KSUIAnimationController.h"

#include <algorithm>

std::vector<std::shared_ptr<KSUIAnimationController>>
ks_coordinatingAnimationControllers(const std::shared_ptr<SWTransaction>& transaction) {
    if (!transaction) {
        return {};
    }
    if (const auto coordinating = std::dynamic_pointer_cast<KSUIAnimationControllerCoordinating>(transaction)) {
        return coordinating->coordinatingAnimationControllers();
    }
    std::vector<std::shared_ptr<KSUIAnimationController>> controllers;
    for (const auto& child : transaction->childTransactions()) {
        for (auto& controller : ks_coordinatingAnimationControllers(child)) {
            if (std::find(controllers.begin(), controllers.end(), controller) == controllers.end()) {
                controllers.push_back(std::move(controller));
            }
        }
    }
    return controllers;
}
