#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

class KSLockScreenPlugin;
class TKAnimationFactory;

// Hears when a lock-screen host puts a plug-in's view on screen or takes it off.
class KSLockScreenPluginLifecycleObserver {
public:
    virtual ~KSLockScreenPluginLifecycleObserver() = default;
    virtual void willPresentLockScreenPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) { (void)plugin; }
    virtual void didPresentLockScreenPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) { (void)plugin; }
    virtual void willDismissLockScreenPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) { (void)plugin; }
    virtual void didDismissLockScreenPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) { (void)plugin; }
};

// What one asker hands over to enable or disable a lock-screen plug-in: the
// plug-in's name, the process that asked (watched while the plug-in lives),
// the asker's own user info for the plug-in, an observer of its presentation
// and an animation to run beside its appearance or disappearance. Copied freely.
class KSLockScreenPluginContext : public Object {
public:
    // Runs with the factory of the plug-in view's own animation, or none
    // when the view comes or goes at once.
    using AuxiliaryAnimation = std::function<void(const std::shared_ptr<TKAnimationFactory>& factory)>;

    KSLockScreenPluginContext() = default;
    explicit KSLockScreenPluginContext(std::string name) : _name(std::move(name)) {}
    static std::shared_ptr<KSLockScreenPluginContext> contextWithName(std::string name) {
        return std::make_shared<KSLockScreenPluginContext>(std::move(name));
    }
    std::shared_ptr<KSLockScreenPluginContext> copy() const { return std::make_shared<KSLockScreenPluginContext>(*this); }

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    const std::shared_ptr<Object>& process() const { return _process; }
    void setProcess(std::shared_ptr<Object> process) { _process = std::move(process); }
    // What the asker tells the plug-in (a dictionary); null: nothing.
    const Value& userInfo() const { return _userInfo; }
    void setUserInfo(Value userInfo) { _userInfo = std::move(userInfo); }
    const std::shared_ptr<KSLockScreenPluginLifecycleObserver>& observer() const { return _observer; }
    void setObserver(std::shared_ptr<KSLockScreenPluginLifecycleObserver> observer) { _observer = std::move(observer); }
    const AuxiliaryAnimation& auxiliaryAnimation() const { return _auxiliaryAnimation; }
    void setAuxiliaryAnimation(AuxiliaryAnimation animation) { _auxiliaryAnimation = std::move(animation); }

private:
    std::string _name;
    std::shared_ptr<Object> _process;
    Value _userInfo;
    std::shared_ptr<KSLockScreenPluginLifecycleObserver> _observer;
    AuxiliaryAnimation _auxiliaryAnimation;
};
