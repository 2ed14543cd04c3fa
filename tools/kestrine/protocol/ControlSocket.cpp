#include "kestrine/protocol/ControlSocket.h"

#include "connections/LocalSocketPlace.h"

#include <sys/socket.h>

int ControlSocket::connect(const std::string& path) {
    return LocalSocketPlace::connect(path, SOCK_STREAM);
}
