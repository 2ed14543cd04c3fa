#pragma once

#include <memory>
#include <vector>

class KSUIAnimationController;
class SWTransaction;

// What a transaction added as a coordinating child of an animation controller
// stands for: the animation controllers inside it.
class KSUIAnimationControllerCoordinating {
public:
    virtual ~KSUIAnimationControllerCoordinating() = default;

    virtual std::vector<std::shared_ptr<KSUIAnimationController>> coordinatingAnimationControllers() const = 0;
};

// The controllers a transaction stands for: its own answer when it is
// coordinating, else the union of its children's answers, recursively (so a
// plain transaction holding animation controllers can coordinate too).
std::vector<std::shared_ptr<KSUIAnimationController>>
ks_coordinatingAnimationControllers(const std::shared_ptr<SWTransaction>& transaction);
