#pragma once

#include "welkin/WKSystemServiceDelegate.h"
#include "welkin/WKSystemServiceFacility.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// How the device goes down.
enum class WKSystemServiceShutdownOptions : std::int64_t {
    PowerOff = 0,
    Reboot = 1,
    // A reboot that starts with the screen dark.
    RebootDark = 2,
};

// The scene host's service for the system as a whole: other processes ask it
// to open applications (which its delegate, the shell, decides), and the shell
// asks it to end the process: to exit, to exit and be started again, or to
// take the device down.
//
// Protocol (messages of the facility registered as kIdentifier):
// - OpenApplication: "BundleIdentifier" (string, absent for none), "Options"
//   (dictionary of WKSOpenApplicationOption... keys), "URL" (string). The
//   reply holds "Error", the error's dictionary representation, when the
//   request failed; nothing on success.
// - CanOpenApplication: "BundleIdentifier". The reply holds "Result", an
//   integer WKSOpenApplicationErrorCode (0: it may be opened).
// - HandleActions: "Actions", an array of dictionaries, each with "Type", an
//   action type registered with registerActionDecoder, and that action's own
//   keys; entries of another type, or that their decoder refuses, are skipped.
//   The reply holds "Result", the delegate's integer answer (0: all visited).
// - DataReset: "Mode", "Options" (integers) and "Reason" (string). The reply
//   holds "Result", true when the reset was begun.
// - PrepareForExit: "Relaunch" (bool). The reply holds "Result", true when
//   the delegate let the service prepare for the exit.
// - IsPasscodeLockedOrBlocked: the reply holds "Result" (bool).
// A request is trusted when its client holds kTrustedClientEntitlement; the
// delegate judges the others' senders. Requests reach the delegate on the
// main queue; without a delegate they are answered "not possible now" (an
// open request), 3 (actions) or false.
class WKSystemService final : public WKSystemServiceFacility {
public:
    static constexpr std::string_view kIdentifier = "com.orvane.welkin.system-service";
    static constexpr std::string_view kQueueLabel = "com.orvane.welkin.system-service";
    static constexpr std::string_view kTrustedClientEntitlement = "com.orvane.welkin.openapplications";

    enum class MessageType : std::int64_t {
        OpenApplication = 0,
        CanOpenApplication = 1,
        HandleActions = 2,
        DataReset = 3,
        PrepareForExit = 4,
        IsPasscodeLockedOrBlocked = 5,
    };
    static constexpr std::string_view kBundleIdentifierKey = "BundleIdentifier";
    static constexpr std::string_view kOptionsKey = "Options";
    static constexpr std::string_view kURLKey = "URL";
    static constexpr std::string_view kErrorKey = "Error";
    static constexpr std::string_view kResultKey = "Result";
    static constexpr std::string_view kActionsKey = "Actions";
    static constexpr std::string_view kActionTypeKey = "Type";
    static constexpr std::string_view kModeKey = "Mode";
    static constexpr std::string_view kReasonKey = "Reason";
    static constexpr std::string_view kRelaunchKey = "Relaunch";

    // Makes an action from its dictionary; nullptr when the dictionary does
    // not describe one.
    using ActionDecoder = std::function<std::shared_ptr<WKSAction>(const Value& dictionary)>;

    static std::shared_ptr<WKSystemService> sharedInstance();
    static std::shared_ptr<WKSystemService> sharedInstanceIfExists();

    WKSystemService();

    std::shared_ptr<WKSystemServiceDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<WKSystemServiceDelegate>& delegate);

    // Lets batches of actions carry actions of `type`; a later decoder for the
    // same type replaces the earlier one. Any thread.
    void registerActionDecoder(std::string type, ActionDecoder decoder);

    // Main thread. Tells the delegate, once per process, that the process is
    // about to end; later calls change nothing.
    void prepareForExitAndRelaunch(bool relaunch);
    // Main thread. Prepares, then ends the process with the relaunch or the
    // exit code (WKSystemServiceExit.h). Once the process has been ended,
    // further requests to end it are logged and ignored.
    void exitAndRelaunch(bool relaunch);
    // Main thread. Ends the process with the power-off, reboot or dark-reboot
    // code; options that are none of those are refused with an error in the log.
    void shutdownWithOptions(WKSystemServiceShutdownOptions options);

protected:
    void noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                 std::int64_t type,
                                                 const std::shared_ptr<WKSystemServiceClient>& client) override;

private:
    void _handleOpenApplicationMessageFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                 const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleCanOpenApplicationMessage(const std::shared_ptr<WKSystemServiceMessage>& message);
    void _handleActionsMessageFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                         const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleDataResetMessageFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                           const std::shared_ptr<WKSystemServiceClient>& client);
    void _handlePrepareForExitMessageFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleIsPasscodeLockedOrBlockedMessage(const std::shared_ptr<WKSystemServiceMessage>& message);
    // False (after refusing it) when the process has already been ended.
    bool _beginEndingProcess(std::string_view request);

    mutable std::mutex _mutex;
    std::weak_ptr<WKSystemServiceDelegate> _delegate;
    std::map<std::string, ActionDecoder, std::less<>> _actionDecoders;
    // Main thread.
    bool _preparedForExit = false;
    bool _ended = false;
};
