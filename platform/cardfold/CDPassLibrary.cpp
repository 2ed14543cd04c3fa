/*
 * Simulates the pass service behind the pass libraries. Every library object reads and writes one
 * shared service record, so a card set or a presentation started through one is seen by the
 * others. A library becomes known to the service when it first presents or asks for a removal, and
 * from then on its delegate can hear of dismissals and interruptions. Removal runs as a chain of
 * delayed steps on the main queue, each taking one pass away, reporting progress and scheduling
 * the next.
 */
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

    // Queues one main-queue call for each known library that still has a delegate, after dropping
    // libraries that are gone. The queued block owns both the library and the delegate, so the
    // references passed to `call` stay valid until it has run.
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

    // Listing a library twice would make its delegate hear each event twice, so a known one is
    // left alone.
    void addLibrary(const std::shared_ptr<CDPassLibrary>& library) {
        if (std::none_of(libraries.begin(), libraries.end(),
                         [&](const auto& known) { return known.lock() == library; })) {
            libraries.push_back(library);
        }
    }

    // Removes one payment pass a second until none is left (a removal with
    // none to remove ends after a second too).
    void removeNextPaymentPass() {
        // No step is scheduled while stalled, and `removing` stays true, so the removal looks
        // under way without moving.
        if (stalls) {
            return;
        }
        DispatchQueue::main()->after(kSecondsPerPass, [] {
            const auto service = shared();
            // Checked again because a stall may have been set during the second of waiting.
            if (!service->removing || service->stalls) {
                return;
            }
            // The count can already be 0, either from the start or because the simulation lowered
            // it meanwhile.
            service->paymentPasses = std::max(0, service->paymentPasses - 1);
            // With 4 passes at the start, the first step leaves 3 and reports (4 - 3) / 4 = 0.25,
            // and the last reports 1. A removal that began with none reports 1 at once, which also
            // avoids dividing by zero.
            const double progress =
                service->removalTotal > 0
                    ? static_cast<double>(service->removalTotal - service->paymentPasses) / service->removalTotal
                    : 1.0;
            service->tellRemovalListeners([progress](CDPassLibraryDelegate& delegate, CDPassLibrary& library) {
                delegate.passLibraryRemovingPassesOfTypeDidUpdateWithProgress(library, CDPassLibrary::kPassTypePayment,
                                                                              progress);
            });
            if (service->paymentPasses > 0) {
                service->removeNextPaymentPass();
                return;
            }
            // Cleared before the delegates are told, so one that asks isRemovingPassesOfType from
            // its callback gets false.
            service->removing = false;
            service->tellRemovalListeners([](CDPassLibraryDelegate& delegate, CDPassLibrary& library) {
                delegate.passLibraryRemovingPassesOfTypeDidFinishWithSuccess(library, CDPassLibrary::kPassTypePayment,
                                                                             true);
            });
            // Listeners sign up for one removal; the next one starts with an empty list.
            service->removalListeners.clear();
        });
    }

    // Calls the delegates directly, unlike tellDelegates. The removal steps already run on the
    // main queue, and calling in place keeps the last progress ahead of the finish.
    template <class Call> void tellRemovalListeners(Call call) {
        for (const auto& weak : removalListeners) {
            const auto library = weak.lock();
            if (auto delegate = library ? library->delegate() : nullptr) {
                call(*delegate, *library);
            }
        }
    }

    static constexpr double kSecondsPerPass = 1.0;

    bool hasDefaultPass = false;
    bool presenting = false;
    std::optional<std::string> presentedPass;
    int paymentPasses = 0;
    int removalTotal = 0;
    bool removing = false;
    bool stalls = false;
    std::vector<std::weak_ptr<CDPassLibrary>> libraries;
    // Weak like `libraries`, so waiting for a removal does not keep a library alive.
    std::vector<std::weak_ptr<CDPassLibrary>> removalListeners;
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

std::optional<std::string> CDPassLibrary::presentedPassUniqueIdentifier() {
    const auto service = CDPassService::shared();
    // A dismissal leaves `presentedPass` as it was, so the identifier counts only while
    // `presenting` is true.
    return service->presenting ? service->presentedPass : std::nullopt;
}

void CDPassLibrary::presentContactlessInterfaceForDefaultPassFromSourceCompletion(
    std::int64_t source, PresentationCompletion completion) {
    presentContactlessInterfaceForPassWithUniqueIdentifierFromSourceCompletion(std::nullopt, source,
                                                                              std::move(completion));
}

void CDPassLibrary::presentContactlessInterfaceForPassWithUniqueIdentifierFromSourceCompletion(
    const std::optional<std::string>& uniqueID, std::int64_t source, PresentationCompletion completion) {
    KS_ASSERT_MAIN_THREAD();
    const auto service = CDPassService::shared();
    // Makes this library's delegate one of those told when the interface is dismissed or
    // interrupted.
    service->addLibrary(sharedFromThis<CDPassLibrary>());
    const bool presented = canPresentContactlessInterfaceFromSource(source);
    // With no default pass nothing changes, not even a presentation that is already up. The
    // identifier itself is not checked against any list of passes.
    if (presented) {
        service->presenting = true;
        service->presentedPass = uniqueID;
    }
    if (completion) {
        // Queued rather than called here, so the caller's code after this call runs before its
        // completion does. The result is the one found at the time of the call.
        DispatchQueue::main()->async(
            [completion = std::move(completion), presented] { completion(presented); });
    }
}

// Ends the presentation without telling any delegate; simulateDismissFromSource is the one that
// reports.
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

// Delegates hear this even when no interface was up, whereas a simulated dismissal is dropped in
// that case.
void CDPassLibrary::simulateInterruption() {
    const auto service = CDPassService::shared();
    service->presenting = false;
    service->tellDelegates([](CDPassLibraryDelegate& delegate, CDPassLibrary& library) {
        delegate.passLibraryReceivedInterruption(library);
    });
}

bool CDPassLibrary::hasPassesOfType(std::int64_t passType) const {
    return passType == kPassTypePayment && CDPassService::shared()->paymentPasses > 0;
}

bool CDPassLibrary::isRemovingPassesOfType(std::int64_t passType) const {
    return passType == kPassTypePayment && CDPassService::shared()->removing;
}

void CDPassLibrary::removeAllPassesOfTypeWithDiagnosticReason(std::int64_t passType, const std::string& /*reason*/) {
    KS_ASSERT_MAIN_THREAD();
    const auto service = CDPassService::shared();
    const auto self = sharedFromThis<CDPassLibrary>();
    service->addLibrary(self);
    // Signing up comes before the early return below, so a call made during a running removal
    // still hears the rest of it, and a repeated call is not told twice.
    if (std::none_of(service->removalListeners.begin(), service->removalListeners.end(),
                     [&](const auto& known) { return known.lock() == self; })) {
        service->removalListeners.push_back(self);
    }
    if (passType != kPassTypePayment || service->removing) {
        return;
    }
    service->removing = true;
    // Fixed at the start, as the whole against which every step measures its progress.
    service->removalTotal = service->paymentPasses;
    service->removeNextPaymentPass();
}

// A negative count is stored as 0.
void CDPassLibrary::setPaymentPassCount(int count) {
    CDPassService::shared()->paymentPasses = std::max(0, count);
}

int CDPassLibrary::paymentPassCount() {
    return CDPassService::shared()->paymentPasses;
}

void CDPassLibrary::setPassRemovalStalls(bool stalls) {
    CDPassService::shared()->stalls = stalls;
}
