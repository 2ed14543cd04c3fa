#include "alerts/KSDocumentAccessAlertItem.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/FileCoordinator.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKActivityIndicatorView.h"

#include <utility>

KSDocumentAccessAlertItem::KSDocumentAccessAlertItem(std::string url, std::shared_ptr<FileCoordinator> fileCoordinator)
    : _url(std::move(url)), _fileCoordinator(std::move(fileCoordinator)) {
    KS_PARAMETER_ASSERT(!_url.empty());
    KS_PARAMETER_ASSERT(_fileCoordinator);
}

KSDocumentAccessAlertItem::~KSDocumentAccessAlertItem() { _removeSubscriber(); }

void KSDocumentAccessAlertItem::scheduleToShowWithTimeInterval(double seconds) {
    if (_timer) {
        return;
    }
    const std::weak_ptr<KSDocumentAccessAlertItem> weakSelf = sharedFromThis<KSDocumentAccessAlertItem>();
    _timer = RunLoopTimer::withTimeInterval(seconds, false, [weakSelf](RunLoopTimer& timer) {
        if (const auto self = weakSelf.lock()) {
            self->_activateAlertItem(timer);
        }
    });
    RunLoop::main().addTimerForMode(_timer, RunLoopMode::Common);
}

void KSDocumentAccessAlertItem::_activateAlertItem(RunLoopTimer& timer) {
    timer.invalidate();
    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(
        sharedFromThis<KSDocumentAccessAlertItem>());
}

std::string KSDocumentAccessAlertItem::alertTitle() const { return KSIconLocalizedString("DOCUMENT_ACCESS_TITLE"); }

std::string KSDocumentAccessAlertItem::alertMessage() const {
    return KSIconLocalizedString("DOCUMENT_ACCESS_WAITING_MESSAGE");
}

void KSDocumentAccessAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    _activityIndicator = std::make_shared<TKActivityIndicatorView>(TKActivityIndicatorView::Style::Gray);
    _activityIndicator->startAnimating();
    _removeSubscriber();
    const std::weak_ptr<KSDocumentAccessAlertItem> weakSelf = sharedFromThis<KSDocumentAccessAlertItem>();
    // The end of the download stops the spinner; the alert stays.
    _subscriber = FileProgress::sharedInstance()->addSubscriberForFileURLWithPublishingHandler(_url, [weakSelf] {
        return FileProgress::EndHandler([weakSelf] {
            DispatchQueue::main()->async([weakSelf] {
                const auto self = weakSelf.lock();
                if (!self || !self->_subscriber) {
                    return;
                }
                self->_activityIndicator->stopAnimating();
                self->_removeSubscriber();
            });
        });
    });
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("DOCUMENT_ACCESS_CANCEL"), TKAlertActionStyle::Cancel, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->_fileCoordinator->cancel();
                self->deactivateForButton();
            }
        }));
    const auto content = std::make_shared<TKViewController>();
    content->setView(_activityIndicator);
    alertController()->setContentViewController(content);
}

void KSDocumentAccessAlertItem::_removeSubscriber() {
    if (const auto subscriber = std::exchange(_subscriber, 0)) {
        if (const auto progress = FileProgress::sharedInstance()) {
            progress->removeSubscriber(subscriber);
        }
    }
}
