#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The progress published for files being fetched or written, and its
// subscribers. A subscriber to a file URL is told of every progress
// published for that file and hands back what runs when that progress ends.
// A singleton of the registry; handlers run on the thread that publishes or
// ends. Safe from any thread.
class FileProgress final : public Object {
public:
    using EndHandler = std::function<void()>;
    using PublishingHandler = std::function<EndHandler()>;
    using Token = std::uint64_t;

    static std::shared_ptr<FileProgress> sharedInstance();

    // Token 0 is never handed out.
    Token addSubscriberForFileURLWithPublishingHandler(const std::string& url, PublishingHandler handler);
    void removeSubscriber(Token token);
    bool hasSubscriber(Token token) const;

    // Publishing: the subscribers of the file are told, now; ending the
    // progress runs the end handlers they gave back.
    Token publishProgressForFileURL(const std::string& url);
    void endProgress(Token progress);
    // While a progress of the file runs: `handler` runs when the last of them
    // ends, and the answer is true. Otherwise nothing runs and the answer is false.
    bool addEndHandlerForFileURL(const std::string& url, EndHandler handler);

private:
    struct Subscriber {
        std::string url;
        PublishingHandler handler;
    };

    mutable std::mutex _mutex;
    Token _nextToken = 1;
    std::map<Token, Subscriber> _subscribers;
    std::map<Token, std::vector<EndHandler>> _progresses;
    std::map<Token, std::string> _progressURLs;
    std::map<std::string, std::vector<EndHandler>> _fileEndHandlers;
};
