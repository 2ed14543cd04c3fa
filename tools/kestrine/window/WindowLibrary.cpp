/*
 * Fills one table of SDL function pointers at run time, which the rest of the program calls
 * through windowLibrary(). The pointers are null until load succeeds.
 */
#include "window/WindowLibrary.h"

#include <dlfcn.h>

namespace {

WindowLibrary library;
bool loaded = false;

} // namespace

bool WindowLibrary::load(std::string& error) {
    if (loaded) {
        return true;
    }
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
    void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        error = std::string("cannot load the window library: ") + (reason ? reason : "not found");
        return false;
    }
    // The pointers are gathered in a local table, so a missing function leaves the shared one
    // untouched and a later load starts afresh. After success the handle stays open, since the
    // pointers lead into the library.
    WindowLibrary found;
#define KS_WINDOW_LIBRARY_FIND(name)                                                                   \
    found.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                          \
    if (!found.name) {                                                                                 \
        error = "the window library has no " #name;                                                    \
        ::dlclose(handle);                                                                             \
        return false;                                                                                  \
    }
    KS_WINDOW_LIBRARY_FUNCTIONS(KS_WINDOW_LIBRARY_FIND)
#undef KS_WINDOW_LIBRARY_FIND
    library = found;
    loaded = true;
    return true;
}

bool WindowLibrary::isLoaded() {
    return loaded;
}

const WindowLibrary& windowLibrary() {
    return library;
}
