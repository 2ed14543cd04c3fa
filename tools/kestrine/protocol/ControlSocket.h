#pragma once

#include <optional>
#include <string>

#include <sys/un.h>

// The Unix-domain stream sockets of the control channel, for the server and
// for its clients.
class ControlSocket {
public:
    // The address of the socket at `path`; nothing when the path does not fit
    // in an address, with the reason in `error`.
    static std::optional<sockaddr_un> addressForPath(const std::string& path, std::string& error);
    // A connected socket (close-on-exec), or -1 with errno set (ENOENT or
    // ECONNREFUSED when nothing listens at `path`).
    static int connect(const std::string& path);
};
