#pragma once

#include <optional>
#include <string>

#include <sys/types.h>
#include <sys/un.h>

// Where a Unix-domain socket of the simulated device is, by its path in the
// home. A socket's address holds a path of at most 107 bytes, and a home deep
// in the file system makes longer ones: such a socket lives alone in a folder
// made for it, with a short path (in the user's runtime folder, else in the
// system's temporary folder, "kestrine-XXXXXX", only its owner's), and its
// path in the home is a link to it, which clients follow.
//
// The server holds its place for as long as it serves: a LocalSocketPlace,
// which takes the socket, its folder and the link away when it goes.
class LocalSocketPlace {
public:
    // Why a socket cannot be bound.
    enum class Refusal {
        // A live server answers at the path.
        Served,
        // Something that is no socket, nor a link to one, is at the path.
        InTheWay,
        // The system refused (the message says what).
        Failed,
    };
    struct BindError {
        Refusal refusal = Refusal::Failed;
        std::string message;
    };

    // The address a client connects to for the socket at `path`: the path,
    // or where its link leads when the path is too long; none, with the
    // reason in `error`, when neither fits.
    static std::optional<sockaddr_un> addressForConnecting(const std::string& path, std::string& error);
    // A connected socket of `type` (SOCK_STREAM, SOCK_SEQPACKET; close-on-exec),
    // or -1 with errno set: ENOENT or ECONNREFUSED when nothing answers,
    // ENAMETOOLONG when the path leads to no address.
    static int connect(const std::string& path, int type);

    // Binds `socket`, of `type`, at `path` in a folder that exists. What a
    // server that has ended left there (a socket nobody answers on, or a link
    // to one, with its folder) is cleared first.
    static std::optional<LocalSocketPlace> bind(int socket, int type, const std::string& path,
                                                BindError& error);
    // Takes away what a server left at `path` if it is a link to a socket in
    // a folder of its own; anything else is left.
    static void removeLeftLink(const std::string& path);

    LocalSocketPlace(LocalSocketPlace&& other) noexcept;
    LocalSocketPlace& operator=(LocalSocketPlace&& other) noexcept;
    LocalSocketPlace(const LocalSocketPlace&) = delete;
    LocalSocketPlace& operator=(const LocalSocketPlace&) = delete;
    ~LocalSocketPlace();

    // The socket's path in the home.
    const std::string& path() const { return _path; }
    // Where it is bound, the path clients connect to: `path()` itself, or in its folder.
    const std::string& boundPath() const { return _boundPath; }

private:
    LocalSocketPlace(std::string path, std::string boundPath, std::string folder);
    void _release();

    std::string _path;
    std::string _boundPath;
    // The socket's own folder; empty when it is bound at its path.
    std::string _folder;
    // The socket file bound, told apart from one another server put there since.
    dev_t _device = 0;
    ino_t _inode = 0;
};
