#pragma once

#include <memory>
#include <utility>

// The one host of a lower floor, through which it reaches the floors above it
// without linking them: the shell registers it when it starts (setShared), the
// shell's tests before each test. Process-wide; main thread only.
template <class Host> class KSRegisteredHost {
public:
    static const std::shared_ptr<Host>& shared() { return storage(); }
    static void setShared(std::shared_ptr<Host> host) { storage() = std::move(host); }

private:
    static std::shared_ptr<Host>& storage() {
        static std::shared_ptr<Host> host;
        return host;
    }
};
