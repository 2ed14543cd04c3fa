#include "kestrine/protocol/ControlSocket.h"

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

std::optional<sockaddr_un> ControlSocket::addressForPath(const std::string& path, std::string& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        error = "the control socket's path " + path + " is " + std::to_string(path.size()) +
                " bytes long; a socket's path must be 1 to " + std::to_string(sizeof address.sun_path - 1) +
                " bytes: choose a shorter --home";
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

int ControlSocket::connect(const std::string& path) {
    std::string error;
    std::optional<sockaddr_un> address = addressForPath(path, error);
    if (!address) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return -1;
    }
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        const int saved = errno;
        ::close(descriptor);
        errno = saved;
        return -1;
    }
    return descriptor;
}
