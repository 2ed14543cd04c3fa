#include "kestrineservices/KSSServicePorts.h"

#include "foundation/FileManager.h"

#include <algorithm>
#include <climits>

#include <sys/socket.h>

namespace {

// Each message costs its socket a little beyond its own bytes.
constexpr std::size_t kBufferSlack = 64 * 1024;

// Asks for `size` bytes of the buffer `option` (and the unprivileged form
// where the system refuses the forced one); answers what the system granted.
std::size_t reserve(int socket, int forcedOption, int option, std::size_t size) {
    const int asked = static_cast<int>(std::min<std::size_t>(size, INT_MAX / 2));
    if (::setsockopt(socket, SOL_SOCKET, forcedOption, &asked, sizeof asked) != 0) {
        ::setsockopt(socket, SOL_SOCKET, option, &asked, sizeof asked);
    }
    int granted = 0;
    socklen_t length = sizeof granted;
    if (::getsockopt(socket, SOL_SOCKET, option, &granted, &length) != 0 || granted < 0) {
        return 0;
    }
    return static_cast<std::size_t>(granted);
}

} // namespace

std::size_t KSSReserveMessageBuffers(int socket, std::size_t largest) {
    const std::size_t wanted = largest + kBufferSlack;
    const std::size_t granted = std::min(reserve(socket, SO_SNDBUFFORCE, SO_SNDBUF, wanted),
                                         reserve(socket, SO_RCVBUFFORCE, SO_RCVBUF, wanted));
    return granted >= wanted ? largest : granted - std::min(granted, kBufferSlack);
}

std::string KSSServicePortPath(std::string_view name) {
    return FileManager::join(FileManager::join(FileManager::temporaryDirectory(), "ports"), std::string(name));
}
