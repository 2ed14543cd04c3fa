#pragma once

#include <string>

// The Unix-domain stream sockets of the control channel, for its clients. A
// home too deep for a socket's path has a link in its place, to the socket
// in a short folder of its own (LocalSocketPlace), which is followed.
class ControlSocket {
public:
    // A connected socket (close-on-exec), or -1 with errno set (ENOENT or
    // ECONNREFUSED when nothing listens at `path`).
    static int connect(const std::string& path);
};
