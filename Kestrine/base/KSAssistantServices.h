#pragma once

#include "base/KSServiceGroup.h"

class KSAssistantController;
class KSAssistantCorvidScreenHost;
class KSAssistantNotificationCenterHost;
class KSBackgroundMultitaskingManager;
class KSCommandTabController;
class KSExternalDisplayController;
class KSUIPluginManager;
class KSVoiceControlController;

// The assistant's services and hosts (assistant/), reached through
// KSShellServices::current().assistant(): their accessors and their slots. The lock, and the order
// the services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSAssistantServices : public KSServiceGroup {
public:
    KSAssistantServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSAssistantController> assistantController();
    std::shared_ptr<KSAssistantController> assistantControllerIfExists() const {
        return _existing(_assistantController);
    }
    std::shared_ptr<KSBackgroundMultitaskingManager> backgroundMultitaskingManager();
    std::shared_ptr<KSBackgroundMultitaskingManager> backgroundMultitaskingManagerIfExists() const {
        return _existing(_backgroundMultitaskingManager);
    }
    std::shared_ptr<KSCommandTabController> commandTabController();
    std::shared_ptr<KSCommandTabController> commandTabControllerIfExists() const {
        return _existing(_commandTabController);
    }
    std::shared_ptr<KSExternalDisplayController> externalDisplayController();
    std::shared_ptr<KSExternalDisplayController> externalDisplayControllerIfExists() const {
        return _existing(_externalDisplayController);
    }
    std::shared_ptr<KSUIPluginManager> uiPluginManager();
    std::shared_ptr<KSUIPluginManager> uiPluginManagerIfExists() const { return _existing(_uiPluginManager); }
    std::shared_ptr<KSVoiceControlController> voiceControlController();
    std::shared_ptr<KSVoiceControlController> voiceControlControllerIfExists() const {
        return _existing(_voiceControlController);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSAssistantCorvidScreenHost>& assistantCorvidScreenHost() const {
        return _assistantCorvidScreenHost;
    }
    void setAssistantCorvidScreenHost(std::shared_ptr<KSAssistantCorvidScreenHost> value) {
        _assistantCorvidScreenHost = std::move(value);
    }
    const std::shared_ptr<KSAssistantNotificationCenterHost>& assistantNotificationCenterHost() const {
        return _assistantNotificationCenterHost;
    }
    void setAssistantNotificationCenterHost(std::shared_ptr<KSAssistantNotificationCenterHost> value) {
        _assistantNotificationCenterHost = std::move(value);
    }

private:
    std::shared_ptr<KSAssistantController> _assistantController;
    std::shared_ptr<KSBackgroundMultitaskingManager> _backgroundMultitaskingManager;
    std::shared_ptr<KSCommandTabController> _commandTabController;
    std::shared_ptr<KSExternalDisplayController> _externalDisplayController;
    std::shared_ptr<KSUIPluginManager> _uiPluginManager;
    std::shared_ptr<KSVoiceControlController> _voiceControlController;
    std::shared_ptr<KSAssistantCorvidScreenHost> _assistantCorvidScreenHost;
    std::shared_ptr<KSAssistantNotificationCenterHost> _assistantNotificationCenterHost;
};
