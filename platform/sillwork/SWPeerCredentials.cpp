#include "sillwork/SWPeerCredentials.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The start time is the 22nd field of the stat line; the second, the command
// name in parentheses, may hold spaces and parentheses itself, so fields are
// counted from the last ')'.
constexpr int kFieldsAfterName = 20;

} // namespace

std::optional<std::uint64_t> SWPeerCredentials::startTimeOfProcess(pid_t pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t at = line.rfind(')');
    if (at == std::string::npos) {
        return std::nullopt;
    }
    for (int field = 0; field < kFieldsAfterName && at != std::string::npos; ++field) {
        at = line.find(' ', at + 1);
    }
    if (at == std::string::npos) {
        return std::nullopt;
    }
    std::uint64_t startTime = 0;
    const char* begin = line.data() + at + 1;
    const char* end = line.data() + line.size();
    const auto [last, failure] = std::from_chars(begin, end, startTime);
    if (failure != std::errc() || last == begin) {
        return std::nullopt;
    }
    return startTime;
}

std::optional<SWPeerCredentials> SWPeerCredentials::ofPeerOfSocket(int socket, std::string* error) {
    auto fail = [&](std::string reason) -> std::optional<SWPeerCredentials> {
        if (error) {
            *error = std::move(reason);
        }
        return std::nullopt;
    };
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return fail(std::strerror(errno));
    }
    if (length != sizeof credentials || credentials.pid <= 0) {
        return fail("no peer process");
    }
    const std::optional<std::uint64_t> startTime = startTimeOfProcess(credentials.pid);
    if (!startTime) {
        return fail("the peer process " + std::to_string(credentials.pid) + " has gone");
    }
    return SWPeerCredentials{credentials.pid, credentials.uid, credentials.gid, *startTime};
}

SWPeerCredentials SWPeerCredentials::ofCurrentProcess() {
    return {::getpid(), ::geteuid(), ::getegid(), startTimeOfProcess(::getpid()).value_or(0)};
}
