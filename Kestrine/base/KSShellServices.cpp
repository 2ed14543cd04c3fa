#include "base/KSShellServices.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>

namespace {

std::string nameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

} // namespace

KSShellServices& KSShellServices::current() {
    // Never destroyed: a service dropped at exit could still ask for another.
    static KSShellServices* const services = new KSShellServices;
    return *services;
}

std::vector<std::string> KSShellServices::servicesInTheOrderMade() const {
    std::lock_guard lock(_mutex);
    return _madeOrder;
}

void KSShellServices::_noteMaking(const std::type_info& type) {
    std::string name = nameOf(type);
    std::lock_guard lock(_mutex);
    if (std::find(_madeOrder.begin(), _madeOrder.end(), name) == _madeOrder.end()) {
        _madeOrder.push_back(std::move(name));
    }
}

void KSShellServices::_noteForgotten(const std::type_info& type) {
    const std::string name = nameOf(type);
    std::lock_guard lock(_mutex);
    _madeOrder.erase(std::remove(_madeOrder.begin(), _madeOrder.end(), name), _madeOrder.end());
}
