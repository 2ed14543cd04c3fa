#include "base/KSShellServices.h"
#include "base/KSServiceGroup.h"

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

std::vector<std::string> KSServiceSlots::servicesInTheOrderMade() const {
    std::lock_guard lock(_mutex);
    return _madeOrder;
}

std::vector<std::string> KSServiceSlots::servicesInTheOrderDropped() const {
    std::lock_guard lock(_mutex);
    return _droppedOrder;
}

void KSServiceSlots::dropServices() {
    {
        std::lock_guard lock(_mutex);
        _droppedOrder.clear();
        _dropping = true;
    }
    // A service may ask for another as it goes: that one is dropped in a
    // further round, and the bound stops two that keep remaking each other.
    constexpr int kMaxRounds = 8;
    for (int round = 0; round < kMaxRounds; ++round) {
        std::vector<std::function<void()>> drops;
        {
            std::lock_guard lock(_mutex);
            drops.swap(_drops);
        }
        if (drops.empty()) {
            break;
        }
        for (auto drop = drops.rbegin(); drop != drops.rend(); ++drop) {
            (*drop)();
        }
    }
    std::lock_guard lock(_mutex);
    _dropping = false;
}

void KSServiceSlots::_noteMaking(const std::type_info& type) {
    std::string name = nameOf(type);
    std::lock_guard lock(_mutex);
    if (std::find(_madeOrder.begin(), _madeOrder.end(), name) == _madeOrder.end()) {
        _madeOrder.push_back(std::move(name));
    }
}

void KSServiceSlots::_noteNotMade(const std::type_info& type) {
    const std::string name = nameOf(type);
    std::lock_guard lock(_mutex);
    _madeOrder.erase(std::remove(_madeOrder.begin(), _madeOrder.end(), name), _madeOrder.end());
}

void KSServiceSlots::_noteForgotten(const std::type_info& type) {
    _noteNotMade(type);
    const std::string name = nameOf(type);
    std::lock_guard lock(_mutex);
    if (_dropping) {
        _droppedOrder.push_back(name);
    }
}
