/*
 * Answers requests to agree to an update's terms, either at once with true or later from a queue.
 * While answers are held, each request waits in _pending with its completion, and each answer
 * settles the oldest one.
 */
#include "softwareupdate/SUTermsManager.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

std::shared_ptr<SUTermsManager> SUTermsManager::sharedManager() {
    return SharedInstance<SUTermsManager>::get([] { return std::make_shared<SUTermsManager>(); });
}

void SUTermsManager::presentTermsIfNecessaryForUpdateOverHostShowLoadingUI(const std::string& descriptor,
                                                                          const std::shared_ptr<Object>& host,
                                                                          bool /*showLoadingUI*/,
                                                                          Completion completion) {
    KS_PARAMETER_ASSERT(host != nullptr);
    // Read only when a request arrives: switching it off leaves waiting requests queued until they
    // are answered.
    if (_holdsAnswers) {
        _pending.push_back({descriptor, std::move(completion)});
        return;
    }
    if (completion) {
        completion(true);
    }
}

std::vector<std::string> SUTermsManager::pendingDescriptors() const {
    std::vector<std::string> descriptors;
    for (const Presentation& presentation : _pending) {
        descriptors.push_back(presentation.descriptor);
    }
    return descriptors;
}

void SUTermsManager::answerPendingPresentation(bool agreed) {
    if (_pending.empty()) {
        return;
    }
    // Taken out of the queue before its completion runs, since that completion may present terms
    // again and grow _pending.
    Presentation presentation = std::move(_pending.front());
    _pending.erase(_pending.begin());
    if (presentation.completion) {
        presentation.completion(agreed);
    }
}
