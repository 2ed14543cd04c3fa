#include "foundation/FileProgress.h"

#include "foundation/SingletonRegistry.h"

#include <utility>

std::shared_ptr<FileProgress> FileProgress::sharedInstance() {
    return SharedInstance<FileProgress>::get([] { return std::make_shared<FileProgress>(); });
}

FileProgress::Token FileProgress::addSubscriberForFileURLWithPublishingHandler(const std::string& url,
                                                                               PublishingHandler handler) {
    std::lock_guard lock(_mutex);
    const Token token = _nextToken++;
    _subscribers.emplace(token, Subscriber{url, std::move(handler)});
    return token;
}

void FileProgress::removeSubscriber(Token token) {
    std::lock_guard lock(_mutex);
    _subscribers.erase(token);
}

bool FileProgress::hasSubscriber(Token token) const {
    std::lock_guard lock(_mutex);
    return _subscribers.contains(token);
}

FileProgress::Token FileProgress::publishProgressForFileURL(const std::string& url) {
    std::vector<PublishingHandler> handlers;
    Token progress = 0;
    {
        std::lock_guard lock(_mutex);
        progress = _nextToken++;
        for (const auto& [token, subscriber] : _subscribers) {
            if (subscriber.url == url && subscriber.handler) {
                handlers.push_back(subscriber.handler);
            }
        }
    }
    // Told outside the lock: a handler may subscribe or unsubscribe.
    std::vector<EndHandler> ends;
    for (const auto& handler : handlers) {
        if (auto end = handler()) {
            ends.push_back(std::move(end));
        }
    }
    std::lock_guard lock(_mutex);
    _progresses.emplace(progress, std::move(ends));
    return progress;
}

void FileProgress::endProgress(Token progress) {
    std::vector<EndHandler> ends;
    {
        std::lock_guard lock(_mutex);
        const auto found = _progresses.find(progress);
        if (found == _progresses.end()) {
            return;
        }
        ends = std::move(found->second);
        _progresses.erase(found);
    }
    for (const auto& end : ends) {
        end();
    }
}
