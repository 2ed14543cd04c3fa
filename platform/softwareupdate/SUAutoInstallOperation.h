#pragma once

#include "softwareupdate/SUError.h"

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class SUAutoInstallOperation;

// The night-time window in which the manager plans an unattended installation.
struct SUAutoInstallForecast {
    std::optional<Date> startDate;
    std::optional<Date> endDate;
};

// What an auto-install operation tells its client, on the main thread.
class SUAutoInstallOperationDelegate {
public:
    using ReadyResponse = std::function<void(bool installing, const std::optional<SUError>& error)>;

    virtual ~SUAutoInstallOperationDelegate() = default;
    virtual void autoInstallOperationWasCancelled(const std::shared_ptr<SUAutoInstallOperation>& operation) = 0;
    virtual void autoInstallOperationDidExpire(const std::shared_ptr<SUAutoInstallOperation>& operation) = 0;
    virtual void autoInstallOperationDidConsent(const std::shared_ptr<SUAutoInstallOperation>& operation) = 0;
    // The window has come; the response says whether the client installs.
    virtual void autoInstallOperationIsReadyToInstall(const std::shared_ptr<SUAutoInstallOperation>& operation,
                                                      ReadyResponse response) = 0;
};

// An unattended installation the manager has agreed to run in its forecast
// window. The simulated device (and tests) drive its expiry and its window's
// arrival. Main thread only.
class SUAutoInstallOperation final : public Object {
public:
    // The user's consent to the operation.
    static constexpr std::int64_t kAgreementStatusAccepted = 1;

    SUAutoInstallOperation(SUAutoInstallForecast forecast, bool scheduled)
        : _forecast(forecast), _scheduled(scheduled) {}

    const SUAutoInstallForecast& forecast() const { return _forecast; }
    // Whether the operation still waits for its window (not cancelled, expired
    // or run).
    bool isScheduled() const { return _scheduled; }
    void setScheduled(bool scheduled) { _scheduled = scheduled; }

    // Held weakly.
    std::shared_ptr<SUAutoInstallOperationDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<SUAutoInstallOperationDelegate>& delegate) { _delegate = delegate; }

    bool isCancelled() const { return _cancelled; }
    // Past its window's end, or expired by the manager.
    bool isExpired() const { return _expired || (_forecast.endDate && *_forecast.endDate <= Date::now()); }
    // Cancels once, and tells the delegate.
    void cancel();

    std::int64_t agreementStatus() const { return _agreementStatus; }
    // Accepting tells the delegate that consent was given.
    void setAgreementStatus(std::int64_t status);

    // --- The manager's events
    void expire();
    void becomeReadyToInstall(SUAutoInstallOperationDelegate::ReadyResponse response);

    // Values a client keeps with the operation for its life.
    std::shared_ptr<Object> associatedObject(const std::string& key) const;
    void setAssociatedObject(const std::string& key, std::shared_ptr<Object> object);

private:
    SUAutoInstallForecast _forecast;
    bool _scheduled;
    bool _cancelled = false;
    bool _expired = false;
    std::int64_t _agreementStatus = 0;
    std::weak_ptr<SUAutoInstallOperationDelegate> _delegate;
    std::map<std::string, std::shared_ptr<Object>> _associated;
};
