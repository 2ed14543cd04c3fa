#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>

// The root of every reference-counted class of the platform and the shell.
//
// Objects are held by std::shared_ptr; an object that hands itself out uses
// sharedFromThis<T>() (or weak_from_this()). Identity is the default equality.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object();

    // The class name as written in the source ("KSIconModel").
    virtual std::string className() const;
    // A readable description; the default is "<ClassName: 0x...>".
    virtual std::string description() const;
    // Equality and hash; the defaults are identity.
    virtual bool isEqual(const Object& other) const;
    virtual std::size_t hash() const;

    // Dynamic kind test: true when this object is a T or a subclass of T.
    template <class T>
    bool isKindOf() const {
        return dynamic_cast<const T*>(this) != nullptr;
    }

    template <class T>
    std::shared_ptr<T> sharedFromThis() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    template <class T>
    std::shared_ptr<const T> sharedFromThis() const {
        return std::dynamic_pointer_cast<const T>(shared_from_this());
    }

    // The demangled, namespace-free name of a type.
    static std::string demangledName(const std::type_info& type);
};

// Nil-safe equality of two possibly absent objects: equal when both are absent,
// or both present and isEqual.
bool ObjectsEqual(const Object* a, const Object* b);
inline bool ObjectsEqual(const std::shared_ptr<const Object>& a, const std::shared_ptr<const Object>& b) {
    return ObjectsEqual(a.get(), b.get());
}

// The object as a T when it is one (or a subclass), else nullptr.
template <class T, class U>
std::shared_ptr<T> SafeCast(const std::shared_ptr<U>& object) {
    return std::dynamic_pointer_cast<T>(object);
}

// The nil rule: a message sent to nothing answers the default. Calls `member`
// on the object behind a shared, weak or raw pointer when it is there, else
// returns `fallback` (or a value-initialised result for void-free calls).
//
//   bool locked = MessageOr(weakDelegate, &Delegate::isLocked, false);
//   MessageOr(observer, [&](Observer& o) { o.didChange(self); });
template <class P>
auto LockIfWeak(const P& pointer) {
    if constexpr (requires { pointer.lock(); }) {
        return pointer.lock();
    } else {
        return pointer;
    }
}

template <class P, class F, class R>
R MessageOr(const P& pointer, F&& call, R fallback) {
    auto strong = LockIfWeak(pointer);
    if (!strong) {
        return fallback;
    }
    if constexpr (std::is_member_function_pointer_v<std::decay_t<F>>) {
        return ((*strong).*call)();
    } else {
        return call(*strong);
    }
}

template <class P, class F>
void Message(const P& pointer, F&& call) {
    auto strong = LockIfWeak(pointer);
    if (!strong) {
        return;
    }
    if constexpr (std::is_member_function_pointer_v<std::decay_t<F>>) {
        ((*strong).*call)();
    } else {
        call(*strong);
    }
}
