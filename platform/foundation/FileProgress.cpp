#include "foundation/FileProgress.h"

#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <iterator>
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
    _progressURLs.emplace(progress, url);
    return progress;
}

bool FileProgress::addEndHandlerForFileURL(const std::string& url, EndHandler handler) {
    std::lock_guard lock(_mutex);
    const bool running = std::ranges::any_of(_progressURLs, [&](const auto& entry) { return entry.second == url; });
    if (running) {
        _fileEndHandlers[url].push_back(std::move(handler));
    }
    return running;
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
        const std::string url = _progressURLs[progress];
        _progressURLs.erase(progress);
        const bool lastOfFile =
            std::ranges::none_of(_progressURLs, [&](const auto& entry) { return entry.second == url; });
        if (const auto waiting = _fileEndHandlers.find(url); lastOfFile && waiting != _fileEndHandlers.end()) {
            std::ranges::move(waiting->second, std::back_inserter(ends));
            _fileEndHandlers.erase(waiting);
        }
    }
    for (const auto& end : ends) {
        end();
    }
}
