#include "cardfold/CDPassLibrary.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <vector>

namespace {

// What the simulated device's pass service knows, shared by its libraries.
class CDPassService final : public Object {
public:
    static std::shared_ptr<CDPassService> shared() {
        return SharedInstance<CDPassService>::get([] { return std::make_shared<CDPassService>(); });
    }

    template <class Call> void tellDelegates(Call call) {
        std::vector<std::shared_ptr<CDPassLibraryDelegate>> delegates;
        std::erase_if(libraries, [](const auto& library) { return library.expired(); });
        for (const auto& weak : libraries) {
            const auto library = weak.lock();
            if (auto delegate = library ? library->delegate() : nullptr) {
                DispatchQueue::main()->async([library, delegate, call] { call(*delegate, *library); });
            }
        }
    }

    bool hasDefaultPass = false;
    bool presenting = false;
    std::vector<std::weak_ptr<CDPassLibrary>> libraries;
};

} // namespace

CDPassLibrary::CDPassLibrary() = default;
CDPassLibrary::~CDPassLibrary() = default;

bool CDPassLibrary::canPresentContactlessInterfaceFromSource(std::int64_t) {
    return CDPassService::shared()->hasDefaultPass;
}

bool CDPassLibrary::isPresentingContactlessInterface() {
    return CDPassService::shared()->presenting;
}

void CDPassLibrary::presentContactlessInterfaceForDefaultPassFromSourceCompletion(
    std::int64_t source, PresentationCompletion completion) {
    KS_ASSERT_MAIN_THREAD();
    const auto service = CDPassService::shared();
    const auto self = sharedFromThis<CDPassLibrary>();
    if (std::none_of(service->libraries.begin(), service->libraries.end(),
                     [&](const auto& library) { return library.lock() == self; })) {
        service->libraries.push_back(self);
    }
    const bool presented = canPresentContactlessInterfaceFromSource(source);
    if (presented) {
        service->presenting = true;
    }
    if (completion) {
        DispatchQueue::main()->async(
            [completion = std::move(completion), presented] { completion(presented); });
    }
}

void CDPassLibrary::dismissContactlessInterface() {
    CDPassService::shared()->presenting = false;
}

void CDPassLibrary::setHasDefaultPass(bool hasDefaultPass) {
    CDPassService::shared()->hasDefaultPass = hasDefaultPass;
}

void CDPassLibrary::simulateDismissFromSource(std::int64_t source) {
    const auto service = CDPassService::shared();
    if (!service->presenting) {
        return;
    }
    service->presenting = false;
    service->tellDelegates([source](CDPassLibraryDelegate& delegate, CDPassLibrary& library) {
        delegate.passLibraryContactlessInterfaceDidDismissFromSource(library, source);
    });
}

void CDPassLibrary::simulateInterruption() {
    const auto service = CDPassService::shared();
    service->presenting = false;
    service->tellDelegates([](CDPassLibraryDelegate& delegate, CDPassLibrary& library) {
        delegate.passLibraryReceivedInterruption(library);
    });
}
