#include "core/KSUIStartupApplicationAnimationController.h"

std::function<void(bool finished)> KSUIStartupApplicationAnimationController::_noteAnimationDidFinishBlock() {
    std::weak_ptr<KSUIStartupApplicationAnimationController> weakSelf =
        sharedFromThis<KSUIStartupApplicationAnimationController>();
    return [weakSelf](bool) {
        if (const auto self = weakSelf.lock()) {
            self->_noteAnimationDidFinish();
        }
    };
}
