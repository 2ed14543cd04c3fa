#pragma once

#include "base/KSServiceGroup.h"

class KSAnalytics;
class KSApplicationTestingManager;
class KSDateTimeController;
class KSDefaultWindowLayoutStrategy;
class KSExternalDefaults;
class KSLocalDefaults;
class KSLoginSessionState;
class KSTracePointSink;
class KSWindowHost;

// The base floor's own services and hosts (base/), reached through
// KSShellServices::current().base(): their accessors and their slots. The lock, and the order the
// services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSBaseServices : public KSServiceGroup {
public:
    KSBaseServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSAnalytics> analytics();
    std::shared_ptr<KSAnalytics> analyticsIfExists() const { return _existing(_analytics); }
    std::shared_ptr<KSApplicationTestingManager> applicationTestingManager();
    std::shared_ptr<KSApplicationTestingManager> applicationTestingManagerIfExists() const {
        return _existing(_applicationTestingManager);
    }
    std::shared_ptr<KSDateTimeController> dateTimeController();
    std::shared_ptr<KSDateTimeController> dateTimeControllerIfExists() const {
        return _existing(_dateTimeController);
    }
    std::shared_ptr<KSDefaultWindowLayoutStrategy> defaultWindowLayoutStrategy();
    std::shared_ptr<KSDefaultWindowLayoutStrategy> defaultWindowLayoutStrategyIfExists() const {
        return _existing(_defaultWindowLayoutStrategy);
    }
    std::shared_ptr<KSExternalDefaults> externalDefaults();
    std::shared_ptr<KSExternalDefaults> externalDefaultsIfExists() const {
        return _existing(_externalDefaults);
    }
    std::shared_ptr<KSLocalDefaults> localDefaults();
    std::shared_ptr<KSLocalDefaults> localDefaultsIfExists() const { return _existing(_localDefaults); }
    std::shared_ptr<KSTracePointSink> tracePointSink();
    std::shared_ptr<KSTracePointSink> tracePointSinkIfExists() const { return _existing(_tracePointSink); }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSLoginSessionState>& loginSessionState() const { return _loginSessionState; }
    void setLoginSessionState(std::shared_ptr<KSLoginSessionState> value) {
        _loginSessionState = std::move(value);
    }
    const std::shared_ptr<KSWindowHost>& windowHost() const { return _windowHost; }
    void setWindowHost(std::shared_ptr<KSWindowHost> value) { _windowHost = std::move(value); }

private:
    std::shared_ptr<KSAnalytics> _analytics;
    std::shared_ptr<KSApplicationTestingManager> _applicationTestingManager;
    std::shared_ptr<KSDateTimeController> _dateTimeController;
    std::shared_ptr<KSDefaultWindowLayoutStrategy> _defaultWindowLayoutStrategy;
    std::shared_ptr<KSExternalDefaults> _externalDefaults;
    std::shared_ptr<KSLocalDefaults> _localDefaults;
    std::shared_ptr<KSTracePointSink> _tracePointSink;
    std::shared_ptr<KSLoginSessionState> _loginSessionState;
    std::shared_ptr<KSWindowHost> _windowHost;
};
