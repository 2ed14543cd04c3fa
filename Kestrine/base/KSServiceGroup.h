#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

class KSServiceGroup;
class KSShellServices;

// What every group of the shell's services shares: the one lock that keeps a
// slot whole, the order the services were made and dropped in, and how to
// drop each one made, across all groups. KSShellServices owns the one set.
class KSServiceSlots {
public:
    KSServiceSlots() = default;
    KSServiceSlots(const KSServiceSlots&) = delete;
    KSServiceSlots& operator=(const KSServiceSlots&) = delete;

    std::vector<std::string> servicesInTheOrderMade() const;
    std::vector<std::string> servicesInTheOrderDropped() const;
    void dropServices();

private:
    friend class KSServiceGroup;
class KSShellServices;

    void _noteMaking(const std::type_info& type);
    void _noteNotMade(const std::type_info& type);
    void _noteForgotten(const std::type_info& type);

    mutable std::mutex _mutex;
    std::vector<std::string> _madeOrder;
    std::vector<std::string> _droppedOrder;
    bool _dropping = false;
    // How to drop each service made, in the order their making ended.
    std::vector<std::function<void()>> _drops;
};

// A group of services: one area's slots and their accessors, kept in the
// slots the shell's services share.
class KSServiceGroup {
public:
    KSServiceGroup(const KSServiceGroup&) = delete;
    KSServiceGroup& operator=(const KSServiceGroup&) = delete;

protected:
    KSServiceGroup(KSShellServices& services, KSServiceSlots& slots) : _services(services), _slots(slots) {}
    ~KSServiceGroup() = default;

    // The services the group is one of: how a service's making asks for
    // another group's.
    KSShellServices& _shellServices() const { return _services; }

    // The slot's service, made by `make` when there is none; made outside the
    // lock, since making a service may ask for others. Its name is noted as
    // its making begins and taken back when `make` returns none (a device
    // without the service), so that only services made are listed. Dropped by
    // dropServices, with the shell that made it or at the test's end.
    template <class T, class Make> std::shared_ptr<T> _made(std::shared_ptr<T>& slot, Make&& make) {
        {
            std::lock_guard lock(_slots._mutex);
            if (slot) {
                return slot;
            }
        }
        _slots._noteMaking(typeid(T));
        std::shared_ptr<T> made = make();
        return _placed(slot, std::move(made));
    }
    // The slot's service, made by `create`, which is handed a placement to
    // put the service in its slot before its set-up runs (the work the set-up
    // starts asks for it there) and returns it whole.
    template <class T> using Placement = std::function<void(const std::shared_ptr<T>&)>;
    template <class T, class Create> std::shared_ptr<T> _madeInPlace(std::shared_ptr<T>& slot, Create&& create) {
        {
            std::lock_guard lock(_slots._mutex);
            if (slot) {
                return slot;
            }
        }
        _slots._noteMaking(typeid(T));
        std::shared_ptr<T> made = create(Placement<T>([this, &slot](const std::shared_ptr<T>& service) {
            std::lock_guard lock(_slots._mutex);
            if (!slot && service) {
                slot = service;
                _dropWithTheShell(slot);
            }
        }));
        return _placed(slot, std::move(made));
    }
    // The slot's service, made by `make` and, once it is in its slot, handed
    // to `start` (which sets the interfaces it serves).
    template <class T, class Make, class Start>
    std::shared_ptr<T> _madeThenStarted(std::shared_ptr<T>& slot, Make&& make, Start&& start) {
        bool made = false;
        auto service = _made(slot, [&] {
            made = true;
            return make();
        });
        if (made && service) {
            start(service);
        }
        return service;
    }
    template <class T> std::shared_ptr<T> _existing(const std::shared_ptr<T>& slot) const {
        std::lock_guard lock(_slots._mutex);
        return slot;
    }
    // An interface of a service: forgotten with the services.
    template <class T> void _set(std::shared_ptr<T>& slot, std::shared_ptr<T> value) {
        std::lock_guard lock(_slots._mutex);
        const bool forgettable = slot != nullptr;
        slot = std::move(value);
        if (slot && !forgettable) {
            _slots._drops.push_back([this, &slot] {
                std::shared_ptr<T> old;
                std::lock_guard lock(_slots._mutex);
                old.swap(slot);
            });
        }
    }

private:
    // `made` in the slot unless one is there already; none noted as not made.
    template <class T> std::shared_ptr<T> _placed(std::shared_ptr<T>& slot, std::shared_ptr<T> made) {
        {
            std::lock_guard lock(_slots._mutex);
            if (!slot && made) {
                slot = std::move(made);
                _dropWithTheShell(slot);
            }
            if (slot) {
                return slot;
            }
        }
        _slots._noteNotMade(typeid(T));
        return nullptr;
    }
    // Called with the lock held.
    template <class T> void _dropWithTheShell(std::shared_ptr<T>& slot) {
        _slots._drops.push_back([this, &slot] {
            std::shared_ptr<T> old;
            {
                std::lock_guard lock(_slots._mutex);
                old.swap(slot);
            }
            if (old) {
                _slots._noteForgotten(typeid(T));
            }
        });
    }

    KSShellServices& _services;
    KSServiceSlots& _slots;
};
