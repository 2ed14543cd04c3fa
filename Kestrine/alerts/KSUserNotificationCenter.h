#pragma once

#include "sillwork/SWAuditToken.h"

#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class KSUserNotificationAlert;

// The shell's end of the user-notification port "com.orvane.KSUserNotification":
// other processes that hold the entitlement "com.orvane.kestrine.SysUserNotification"
// show, update and cancel system alerts through it. Each request is one
// message: a 28-byte header (bits, size, reply port, local port, voucher,
// request flags as the message id, descriptor count), then a property list
// whose root is a dictionary, then the kernel's trailer with the sender's
// audit token. Requests larger than kMaximumPayloadSize or nested deeper than
// kMaximumPayloadDepth are refused before they are read further. A cancel or
// update reaches only a live alert of the same sender with the request's
// token. The alerts answer their senders; the center answers only refused
// senders (code 3). Main thread only; class-level state only.
class KSUserNotificationCenter final {
public:
    static constexpr std::string_view kPortName = "com.orvane.KSUserNotification";
    static constexpr std::string_view kEntitlement = "com.orvane.kestrine.SysUserNotification";
    static constexpr std::size_t kHeaderSize = 28;
    static constexpr std::size_t kMaximumPayloadSize = 128 * 1024;
    static constexpr std::size_t kMaximumPayloadDepth = 8;
    static constexpr std::size_t kMaximumPayloadNodeCount = 4096;
    // The reply port right is moved as a send-once right.
    static constexpr std::uint32_t kResponseHeaderBits = 0x12;

    KSUserNotificationCenter() = delete;

    // Starts serving the port (once; later calls do nothing).
    static void startUserNotificationCenter();
    // One message as it arrives on the port, with its trailer.
    static void _receiveMessage(std::span<const std::uint8_t> messageAndTrailer);
    // An accepted request (the message without its trailer).
    static void dispatchUserNotificationFromMachMessageAuditToken(std::span<const std::uint8_t> message,
                                                                   const SWAuditToken::Words& auditToken);

    // A response message to `replyPort` with `code` and the payload, padded to 4 bytes.
    static std::vector<std::uint8_t> responseMessage(std::uint32_t replyPort, std::int32_t code,
                                                     std::span<const std::uint8_t> payload = {});
    // Sends on a reply right brought in by a request; false when it cannot go at once.
    static bool sendMessage(std::uint32_t replyPort, std::vector<std::uint8_t> message);

    // The live alerts, oldest first.
    static std::vector<std::shared_ptr<KSUserNotificationAlert>> liveAlerts();
};
