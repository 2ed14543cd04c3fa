/*
 * Answers requests from other processes by checking each message's payload, then handing the work
 * to the delegate on the main queue and sending the delegate's answer back as the reply. Malformed
 * requests to open or reset are answered at once, without reaching the delegate. The delegate and
 * the action decoders are shared between threads under one mutex, while the two exit flags belong
 * to the main thread and need no lock. Ending the process is a separate path: the first accepted
 * request claims the ending, and later ones are refused.
 */
#include "welkin/WKSystemService.h"

#include "welkin/WKSAction.h"
#include "welkin/WKSOpenApplicationRequest.h"
#include "welkin/WKSystemServiceExit.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

namespace {

// The application a request names: none when the payload names none; not
// valid when the payload is no dictionary or the name is not a non-empty string.
struct RequestedApplication {
    bool valid = true;
    std::optional<std::string> bundleIdentifier;
};

// Tells a missing name from a bad one. A dictionary without "BundleIdentifier" gives a valid
// result with no application; one where it is an empty string or a number gives a result that is
// not valid.
RequestedApplication requestedApplication(const Value& payload) {
    if (!payload.isDictionary()) {
        return {false, std::nullopt};
    }
    const Value& value = payload[WKSystemService::kBundleIdentifierKey];
    if (value.isNull()) {
        return {};
    }
    if (!value.isString() || value.stringValue().empty()) {
        return {false, std::nullopt};
    }
    return {true, value.stringValue()};
}

// A null error stands for success and leaves the reply without an error entry, yet the reply is
// still sent. The packer captures by reference, so it has to run before this function returns.
void replyWithError(const std::shared_ptr<WKSystemServiceMessage>& message,
                    const std::shared_ptr<const WKSOpenApplicationError>& error) {
    message->sendReplyMessageIfExpectedWithPacker([&](Value& reply) {
        if (error) {
            reply.set(std::string(WKSystemService::kErrorKey), error->dictionaryRepresentation());
        }
    });
}

void replyWithResult(const std::shared_ptr<WKSystemServiceMessage>& message, Value result) {
    message->sendReplyMessageIfExpectedWithPacker(
        [&](Value& reply) { reply.set(std::string(WKSystemService::kResultKey), std::move(result)); });
}

// The code travels as a 64-bit integer, so a client reads it like any other integer result.
void replyWithResult(const std::shared_ptr<WKSystemServiceMessage>& message, WKSOpenApplicationErrorCode result) {
    replyWithResult(message, Value(static_cast<std::int64_t>(result)));
}

const char* kNoDelegateReason = "No one handles requests to open applications yet.";

} // namespace

std::shared_ptr<WKSystemService> WKSystemService::sharedInstance() {
    return SharedInstance<WKSystemService>::get([] { return std::make_shared<WKSystemService>(); });
}

std::shared_ptr<WKSystemService> WKSystemService::sharedInstanceIfExists() {
    return SharedInstance<WKSystemService>::ifExists();
}

// The facility gets a serial queue rather than the main one, which is why the handlers below move
// to the main queue themselves before they touch the delegate.
WKSystemService::WKSystemService()
    : WKSystemServiceFacility(std::string(kIdentifier), DispatchQueue::serial(std::string(kQueueLabel)), nullptr) {}

std::shared_ptr<WKSystemServiceDelegate> WKSystemService::delegate() const {
    std::lock_guard lock(_mutex);
    // Gives the caller a strong reference, so the delegate cannot go away while it is in use; null
    // when none is set or it has been destroyed.
    return _delegate.lock();
}

void WKSystemService::setDelegate(const std::shared_ptr<WKSystemServiceDelegate>& delegate) {
    std::lock_guard lock(_mutex);
    // Held weakly: whoever sets the delegate must keep it alive, or requests are answered as if
    // there were none.
    _delegate = delegate;
}

void WKSystemService::registerActionDecoder(std::string type, ActionDecoder decoder) {
    std::lock_guard lock(_mutex);
    _actionDecoders.insert_or_assign(std::move(type), std::move(decoder));
}

void WKSystemService::prepareForExitAndRelaunch(bool relaunch) {
    KS_ASSERT_MAIN_THREAD();
    if (_preparedForExit) {
        WKLogServices().info("Already prepared to exit; ignoring another request (relaunch: %{public}@)",
                             relaunch ? "YES" : "NO");
        return;
    }
    // Set before the delegate is told, so that a delegate which calls back into this method does
    // not get the message again.
    _preparedForExit = true;
    WKLogServices().log("Preparing to exit (relaunch: %{public}@)", relaunch ? "YES" : "NO");
    Message(delegate(), [&](WKSystemServiceDelegate& delegate) {
        delegate.systemServicePrepareForExitAndRelaunch(sharedFromThis<WKSystemService>(), relaunch);
    });
}

void WKSystemService::exitAndRelaunch(bool relaunch) {
    KS_ASSERT_MAIN_THREAD();
    // Claims the ending before preparing, so that a delegate asking for another exit during the
    // preparation is refused.
    if (!_beginEndingProcess(relaunch ? "exit and relaunch" : "exit")) {
        return;
    }
    // Does nothing new if a client's PrepareForExit message came first. After such a message with
    // "Relaunch" false, exitAndRelaunch(true) still ends with the relaunch code, but the delegate
    // has only heard false.
    prepareForExitAndRelaunch(relaunch);
    WKSystemServiceExit(relaunch ? WKSystemServiceExitCode::Relaunch : WKSystemServiceExitCode::Exit);
}

void WKSystemService::shutdownWithOptions(WKSystemServiceShutdownOptions options) {
    KS_ASSERT_MAIN_THREAD();
    WKSystemServiceExitCode code;
    switch (options) {
    case WKSystemServiceShutdownOptions::PowerOff:
        code = WKSystemServiceExitCode::PowerOff;
        break;
    case WKSystemServiceShutdownOptions::Reboot:
        code = WKSystemServiceExitCode::Reboot;
        break;
    case WKSystemServiceShutdownOptions::RebootDark:
        code = WKSystemServiceExitCode::DarkReboot;
        break;
    // An enum with a fixed underlying type can hold a value that none of the cases name, for
    // example 7 after a cast. Returning here, before the ending is claimed, leaves a later proper
    // request free to go ahead.
    default:
        WKLogServices().error("Refusing to shut down with unknown options %lld", static_cast<std::int64_t>(options));
        return;
    }
    // Goes straight to the exit code; unlike exitAndRelaunch, it does not tell the delegate to
    // prepare.
    if (_beginEndingProcess(WKSystemServiceExitCodeDescription(code))) {
        WKSystemServiceExit(code);
    }
}

// Reads and sets the flag without a lock, so it must be called on the main thread, as both callers
// assert. The request text is only for the log.
bool WKSystemService::_beginEndingProcess(std::string_view request) {
    if (_ended) {
        WKLogServices().error("Ignoring a request to %{public}@: the process is already ending", request);
        return false;
    }
    _ended = true;
    return true;
}

void WKSystemService::noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                             std::int64_t type,
                                                             const std::shared_ptr<WKSystemServiceClient>& client) {
    // The cast is well defined for any 64-bit number, so an unknown type matches no case and falls
    // through to the facility's own handling.
    switch (static_cast<MessageType>(type)) {
    case MessageType::OpenApplication:
        _handleOpenApplicationMessageFromClient(message, client);
        return;
    case MessageType::CanOpenApplication:
        _handleCanOpenApplicationMessage(message);
        return;
    case MessageType::HandleActions:
        _handleActionsMessageFromClient(message, client);
        return;
    case MessageType::DataReset:
        _handleDataResetMessageFromClient(message, client);
        return;
    case MessageType::PrepareForExit:
        _handlePrepareForExitMessageFromClient(message, client);
        return;
    case MessageType::IsPasscodeLockedOrBlocked:
        _handleIsPasscodeLockedOrBlockedMessage(message);
        return;
    }
    WKSystemServiceFacility::noteDidReceiveMessageWithTypeFromClient(message, type, client);
}

void WKSystemService::_handleOpenApplicationMessageFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                             const std::shared_ptr<WKSystemServiceClient>& client) {
    const Value& payload = message->payload();
    RequestedApplication application = requestedApplication(payload);
    if (!application.valid) {
        WKLogServices().error("Refusing a malformed request to open an application from %@", client);
        replyWithError(message, WKSOpenApplicationErrorCreate(WKSOpenApplicationErrorCode::InvalidRequest,
                                                              "The request names no valid application."));
        return;
    }
    std::optional<std::string> url = payload[kURLKey].asString();
    // The request is built here, before the move to the main queue, and is immutable from then on.
    // Whether the client is trusted is settled now, from its entitlement, and travels with the
    // request.
    auto request = std::make_shared<const WKSOpenApplicationRequest>(
        std::move(application.bundleIdentifier),
        std::make_shared<const WKSOpenApplicationOptions>(std::move(url), payload[kOptionsKey]), client->process(),
        client->process()->hasEntitlement(kTrustedClientEntitlement));
    WKLogServices().info("Open-application request %@", request);
    // The strong reference keeps the service alive until the queued block has run.
    auto self = sharedFromThis<WKSystemService>();
    DispatchQueue::main()->async([self, message, request] {
        // Looked up when the block runs, not when the message arrives, so a delegate set in
        // between still gets the request.
        std::shared_ptr<WKSystemServiceDelegate> delegate = self->delegate();
        if (!delegate) {
            replyWithError(message,
                           WKSOpenApplicationErrorCreate(WKSOpenApplicationErrorCode::NotPossibleNow, kNoDelegateReason));
            return;
        }
        delegate->systemServiceHandleOpenApplicationRequestWithCompletion(
            self, request,
            [message](const std::shared_ptr<const WKSOpenApplicationError>& error) { replyWithError(message, error); });
    });
}

void WKSystemService::_handleCanOpenApplicationMessage(const std::shared_ptr<WKSystemServiceMessage>& message) {
    RequestedApplication application = requestedApplication(message->payload());
    if (!application.valid) {
        replyWithResult(message, WKSOpenApplicationErrorCode::InvalidRequest);
        return;
    }
    auto self = sharedFromThis<WKSystemService>();
    // Only the name is carried over, as this question passes neither the client nor its trust to
    // the delegate.
    DispatchQueue::main()->async([self, message, bundleIdentifier = std::move(application.bundleIdentifier)] {
        std::shared_ptr<WKSystemServiceDelegate> delegate = self->delegate();
        if (!delegate) {
            replyWithResult(message, WKSOpenApplicationErrorCode::NotPossibleNow);
            return;
        }
        delegate->systemServiceCanActivateApplicationWithResult(self, bundleIdentifier, [message](std::uint8_t result) {
            // The delegate answers with a plain byte, which is read as an error code: 0 becomes
            // the result that lets the application be opened.
            replyWithResult(message, static_cast<WKSOpenApplicationErrorCode>(result));
        });
    });
}

void WKSystemService::_handleActionsMessageFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                      const std::shared_ptr<WKSystemServiceClient>& client) {
    std::vector<std::shared_ptr<WKSAction>> actions;
    {
        // Held while the decoders run, and std::mutex is not recursive: a decoder must not call
        // registerActionDecoder, delegate or setDelegate on this service. The block ends the lock
        // before the actions are queued.
        std::lock_guard lock(_mutex);
        for (const Value& entry : message->payload()[kActionsKey].arrayValue()) {
            const std::optional<std::string> type = entry[kActionTypeKey].asString();
            // An entry without a type takes the same path as one with an unregistered type: both
            // end as a null action, like an entry its decoder refuses.
            const auto decoder = type ? _actionDecoders.find(*type) : _actionDecoders.end();
            std::shared_ptr<WKSAction> action = decoder != _actionDecoders.end() ? decoder->second(entry) : nullptr;
            if (!action) {
                WKLogServices().error("Skipping an action of type %{public}@ from %@ that no one takes",
                                      type.value_or("(none)"), client);
                // Skipping one entry does not fail the batch, and the others keep their order: of
                // three entries with an unknown second, the delegate gets the first and third. If
                // all are skipped it is still called, with an empty list.
                continue;
            }
            actions.push_back(std::move(action));
        }
    }
    auto self = sharedFromThis<WKSystemService>();
    DispatchQueue::main()->async([self, message, client, actions = std::move(actions)] {
        const std::shared_ptr<WKSystemServiceDelegate> delegate = self->delegate();
        if (!delegate) {
            replyWithResult(message, Value(std::int64_t{3}));
            return;
        }
        delegate->systemServiceHandleActionsOriginWithResult(
            self, actions, client->process(), [message](std::int64_t result) { replyWithResult(message, Value(result)); });
    });
}

void WKSystemService::_handleDataResetMessageFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                        const std::shared_ptr<WKSystemServiceClient>& client) {
    const Value& payload = message->payload();
    const std::optional<std::int64_t> mode = payload[kModeKey].asInteger();
    const Value& options = payload[kOptionsKey];
    // Options may be left out and then count as 0, but a value that is present and not an integer
    // refuses the request. The mode has no such default: {"Mode": 1} passes with options 0, while
    // {"Options": 1} is refused.
    const std::optional<std::int64_t> optionBits = options.isNull() ? std::optional<std::int64_t>(0) : options.asInteger();
    if (!mode || !optionBits) {
        WKLogServices().error("Refusing a malformed reset request from %@", client);
        replyWithResult(message, Value(false));
        return;
    }
    // A missing reason becomes an empty string and does not refuse the request.
    WKSDataResetRequest request{*mode, *optionBits, payload[kReasonKey].asString().value_or("")};
    auto self = sharedFromThis<WKSystemService>();
    DispatchQueue::main()->async([self, message, client, request = std::move(request)] {
        const std::shared_ptr<WKSystemServiceDelegate> delegate = self->delegate();
        if (!delegate) {
            replyWithResult(message, Value(false));
            return;
        }
        // The reply waits for the delegate's completion, and its value is the delegate's own
        // answer on whether the reset began.
        delegate->systemServiceDataResetOriginCompletion(self, request, client->process(),
                                                         [message](bool begun) { replyWithResult(message, Value(begun)); });
    });
}

void WKSystemService::_handlePrepareForExitMessageFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                             const std::shared_ptr<WKSystemServiceClient>& client) {
    const bool relaunch = message->payload()[kRelaunchKey].asBool().value_or(false);
    auto self = sharedFromThis<WKSystemService>();
    DispatchQueue::main()->async([self, message, client, relaunch] {
        const std::shared_ptr<WKSystemServiceDelegate> delegate = self->delegate();
        // Without a delegate the test stops at false, so nobody can make the service prepare
        // before one is set.
        const bool allowed = delegate && delegate->systemServiceMayPrepareForExitFromOrigin(self, client->process());
        if (allowed) {
            // Only prepares: the process goes on running, and a later exitAndRelaunch can still
            // claim the ending.
            self->prepareForExitAndRelaunch(relaunch);
        }
        // Reports the permission, not whether this request did the preparing, so a second allowed
        // request is also answered true.
        replyWithResult(message, Value(allowed));
    });
}

void WKSystemService::_handleIsPasscodeLockedOrBlockedMessage(const std::shared_ptr<WKSystemServiceMessage>& message) {
    auto self = sharedFromThis<WKSystemService>();
    DispatchQueue::main()->async([self, message] {
        const std::shared_ptr<WKSystemServiceDelegate> delegate = self->delegate();
        if (!delegate) {
            replyWithResult(message, Value(false));
            return;
        }
        // The delegate is not told who asks, so it cannot vary its answer by client.
        delegate->systemServiceIsPasscodeLockedOrBlockedWithResult(
            self, [message](bool result) { replyWithResult(message, Value(result)); });
    });
}
