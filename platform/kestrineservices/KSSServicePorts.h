#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The shell's named message ports, their request ids and the return codes
// every client may receive.
inline constexpr std::string_view KSSServicesPortName = "com.orvane.kestrine.services";
inline constexpr std::string_view KSSBlockableServicesPortName = "com.orvane.kestrine.blockableservices";
inline constexpr std::string_view KSSWatchdogPortName = "com.orvane.kestrine.watchdogserver";
inline constexpr std::string_view KSSBackgroundAppServicesPortName = "com.orvane.kestrine.backgroundappservices";
inline constexpr std::string_view KSSIconGenerationPortName = "com.orvane.kestrine.icongeneration";

inline constexpr std::int32_t KSSServicesFirstMessageID = 2000000;
inline constexpr std::int32_t KSSServicesMessageCount = 109;
inline constexpr std::int32_t KSSWatchdogFirstMessageID = 1000000;
inline constexpr std::int32_t KSSWatchdogMessageCount = 1;
inline constexpr std::int32_t KSSBackgroundAppServicesFirstMessageID = 4000000;
inline constexpr std::int32_t KSSBackgroundAppServicesMessageCount = 10;
inline constexpr std::int32_t KSSIconGenerationFirstMessageID = 6000000;
inline constexpr std::int32_t KSSIconGenerationMessageCount = 1;

// A reply's id is the request's plus this.
inline constexpr std::int32_t KSSReplyMessageIDOffset = 100;

inline constexpr std::int32_t KSSReturnSuccess = 0;
inline constexpr std::int32_t KSSReturnStringUnavailable = 4;
inline constexpr std::int32_t KSSReturnRefused = 5;
inline constexpr std::int32_t KSSReturnBadDescriptor = -300;
inline constexpr std::int32_t KSSReturnNoHandler = -303;
inline constexpr std::int32_t KSSReturnMalformed = -304;
inline constexpr std::int32_t KSSReturnNoAuditTrailer = -309;

// The largest message a port's connection carries either way: a request with
// an icon state's property list, or a reply with one or an icon image.
inline constexpr std::size_t KSSMaximumMessageSize = 4 * 1024 * 1024;

// Raises the send and receive buffers of a port's connected socket so that a
// message of `largest` bytes goes in one piece (the system's default buffers
// pass about 200 KB). Answers the largest message the buffers the system
// granted let through: less than `largest` where the system caps buffers
// lower (net.core.wmem_max and rmem_max, for a process that may not exceed
// them).
std::size_t KSSReserveMessageBuffers(int socket, std::size_t largest);

// Where the simulated device keeps the socket of the port `name`: under the
// home's temporary folder, in "ports" (a link to the socket in a short
// folder of its own when the home is too deep: LocalSocketPlace).
std::string KSSServicePortPath(std::string_view name);
