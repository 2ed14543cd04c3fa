#pragma once

#include "alerts/KSAlertItem.h"

#include "foundation/FileProgress.h"

#include <memory>
#include <string>

class FileCoordinator;
class RunLoopTimer;
class TKActivityIndicatorView;

// Says that a document is still being fetched, with a spinner that stops
// when its download ends; Cancel cancels the coordinated read. It reaches
// the alert-item controller only when its timer fires, so a fast read never
// shows it. Not on the lock screen; a lock takes it away.
class KSDocumentAccessAlertItem final : public KSAlertItem {
public:
    // Both are required ("Invalid parameter not satisfying: url" and "fileCoordinator").
    KSDocumentAccessAlertItem(std::string url, std::shared_ptr<FileCoordinator> fileCoordinator);
    ~KSDocumentAccessAlertItem() override;

    const std::string& url() const { return _url; }
    const std::shared_ptr<FileCoordinator>& fileCoordinator() const { return _fileCoordinator; }
    const std::shared_ptr<RunLoopTimer>& timer() const { return _timer; }
    void setTimer(std::shared_ptr<RunLoopTimer> timer) { _timer = std::move(timer); }
    // The subscription to the file's progress; 0 for none.
    FileProgress::Token subscriber() const { return _subscriber; }
    void setSubscriber(FileProgress::Token subscriber) { _subscriber = subscriber; }
    const std::shared_ptr<TKActivityIndicatorView>& activityIndicator() const { return _activityIndicator; }

    // One timer at a time: a second call while one runs changes nothing.
    void scheduleToShowWithTimeInterval(double seconds);

    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
    bool allowMenuButtonDismissal() const override { return true; }
    std::string alertTitle() const override;
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    void _removeSubscriber();

    const std::string _url;
    const std::shared_ptr<FileCoordinator> _fileCoordinator;
    std::shared_ptr<RunLoopTimer> _timer;
    FileProgress::Token _subscriber = 0;
    std::shared_ptr<TKActivityIndicatorView> _activityIndicator;

    void _activateAlertItem(RunLoopTimer& timer);
};
