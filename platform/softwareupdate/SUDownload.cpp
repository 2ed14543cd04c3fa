/*
 * Builds a download record and renders its descriptor, origin, policy and done flag as one line of
 * text, from which the progress phase is left out.
 */
#include "softwareupdate/SUDownload.h"

#include <utility>

SUDownload::SUDownload(std::string descriptor, SUDownloadMetadata metadata, bool isDone)
    : _descriptor(std::move(descriptor)), _metadata(metadata), _isDone(isDone) {}

std::string SUDownload::description() const {
    return "<SUDownload descriptor=" + _descriptor + " autoDownload=" + (_metadata.isAutoDownload ? "YES" : "NO") +
           " policy=" + std::to_string(_metadata.activeDownloadPolicyType) + " done=" + (_isDone ? "YES" : "NO") +
           ">";
}
