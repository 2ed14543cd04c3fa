#pragma once

#include "cardfold/CDPassLibrary.h"
#include "foundation/Object.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class KSFObliterationController;
class KSResetProgressStack;
class Notification;
class SWAuditToken;

// Carries out the device resets a user or another process asks for.
//
// Modes: 1 reset the network settings, 2 reset all settings (the network's
// included), 3 erase all content, 4 erase all content and leave the device
// unusable. Options, for the erasures: bit 1 also erases the cellular data
// plan (mode 3 only), bit 2 shows no progress. A reset is set up (mode,
// options, reason), then begun: the sync controller brings the shell down
// and posts "com.orvane.kestrine.reset-ready"; then the settings resets run
// on a worker queue with a progress the sync controller follows, and end with
// "com.orvane.kestrine.reset-willend" and, 0.5 s later,
// "com.orvane.kestrine.reset-ended" (the sync controller reboots on it); an
// erasure hands over to the obliteration service and ends the process.
// Payment cards are removed first when there are any.
//
// Values that name no mode or option are refused with a log line and change
// nothing, so a bad request cannot begin an erasure it did not name. A
// request from another process goes through authenticateClient first.
//
// Made on first use; main thread only, except progress() (any thread).
class KSResetManager final : public Object, public CDPassLibraryDelegate {
public:
    static constexpr std::int64_t kModeResetNetworkSettings = 1;
    static constexpr std::int64_t kModeResetAllSettings = 2;
    static constexpr std::int64_t kModeEraseAllContent = 3;
    static constexpr std::int64_t kModeEraseAllContentAndBrick = 4;
    static constexpr std::int64_t kOptionEraseDataPlan = 1;
    static constexpr std::int64_t kOptionHideProgress = 2;
    // Held by processes that may ask for a reset.
    static constexpr std::string_view kWipeDeviceEntitlement = "com.orvane.kestrine.wipedevice";
    static constexpr std::string_view kResetWillEndNotification = "com.orvane.kestrine.reset-willend";
    // How long the worker waits for the payment cards to be removed before it
    // goes on without them: a pass service that stops answering must not
    // leave the device half reset behind its progress screen for good.
    static constexpr double kCardDeletionTimeLimit = 120;

    static std::shared_ptr<KSResetManager> create();

    KSResetManager();
    ~KSResetManager() override;

    // Whether the process behind `auditToken` may ask for a reset: it holds
    // the wipe entitlement, or it is a system client (the shell or a daemon).
    // A refusal is logged with the reason.
    static bool authenticateClient(const std::shared_ptr<const SWAuditToken>& auditToken);

    std::int64_t mode() const { return _mode; }
    std::int64_t options() const { return _options; }
    const std::string& reason() const { return _reason; }
    // Whether beginReset has run.
    bool hasBegunReset() const { return _begunReset; }
    // true from the start of the worker until its end has run on the main thread.
    bool isThreadRunning() const { return _threadRunning; }
    bool paymentCardsExist() const { return _paymentCardsExist; }

    // 1 to 4; answers whether it was taken.
    bool setModeNew(std::int64_t mode);
    // Bits 1 and 2 only; answers whether they were taken.
    bool setOptions(std::int64_t options);
    // The older numbering, 1 to 8, which sets the mode and the options together:
    // 1 all settings; 2 network settings; 3 and 6 erase; 4 and 7 erase with the
    // data plan; 5 erase with the data plan and without progress; 8 erase and
    // leave unusable, without progress (and options 3, the data-plan bit
    // meaning nothing there). Refused while the worker runs. Answers whether
    // it was taken.
    bool setModeLegacy(std::int64_t legacyMode);
    // Ignored while the worker runs.
    void setReason(std::string reason);
    // setModeLegacy, for the reset about to begin; an erasure is noted with
    // the obliteration service.
    bool prepareToResetInMode(std::int64_t legacyMode);
    // Starts the reset that was set up; refused with a log line when no mode is set.
    void beginReset();

    // How far the settings reset has come, 0 to 1.
    float progress() const;

    // Removes every payment card, then runs `completion` on the main queue.
    void performPaymentCardDeletionWithCompletion(std::function<void()> completion);

    // CDPassLibraryDelegate
    void passLibraryReceivedInterruption(CDPassLibrary& library) override;
    void passLibraryContactlessInterfaceDidDismissFromSource(CDPassLibrary& library, std::int64_t source) override;
    void passLibraryRemovingPassesOfTypeDidUpdateWithProgress(CDPassLibrary& library, std::int64_t passType,
                                                              double progress) override;
    void passLibraryRemovingPassesOfTypeDidFinishWithSuccess(CDPassLibrary& library, std::int64_t passType,
                                                             bool success) override;

private:
    void _setProgress(float progress);
    void _erase();
    // The settings resets, on the worker queue.
    void _resetThread();
    void _resetFinished();
    void _postResetEnded();

    std::int64_t _mode = 0;
    std::int64_t _options = 0;
    std::string _reason;
    bool _begunReset = false;
    std::atomic<bool> _threadRunning{false};
    mutable std::mutex _progressLock;
    float _progress = 0;
    std::shared_ptr<KSFObliterationController> _obliterationController;
    bool _paymentCardsExist = false;
    // Card deletion runs once: an erase that comes back after the cards are
    // gone goes on to the erasure.
    bool _paymentCardDeletionHasRun = false;
    std::shared_ptr<CDPassLibrary> _passLibrary;
    // Reports into the stack of the running worker; nullptr outside card deletion.
    KSResetProgressStack* _cardDeletionProgressStack = nullptr;
    std::function<void()> _postCardDeletionHandler;
    std::shared_ptr<Object> _resetReadyObserver;

    // The shell is ready for the work (the sync controller's "reset-ready").
    void _beginReset(const Notification& notification);
};
