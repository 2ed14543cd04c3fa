/*
 * Keeps a guide's environments as weak references and turns them back into live views on each
 * read, so a view that has gone drops out and the next one takes its place. The single preferred
 * view works on the same list: it reads the first live entry and writes a list of one or none.
 */
#include "toolkit/TKFocusGuide.h"

#include "toolkit/TKView.h"

std::vector<std::shared_ptr<TKView>> TKFocusGuide::preferredFocusEnvironments() const {
    std::vector<std::shared_ptr<TKView>> environments;
    for (const auto& environment : _preferredFocusEnvironments) {
        if (auto view = environment.lock())
            environments.push_back(std::move(view));
    }
    return environments;
}

void TKFocusGuide::setPreferredFocusEnvironments(const std::vector<std::shared_ptr<TKView>>& environments) {
    _preferredFocusEnvironments.assign(environments.begin(), environments.end());
}

std::shared_ptr<TKView> TKFocusGuide::preferredFocusedView() const {
    const auto environments = preferredFocusEnvironments();
    return environments.empty() ? nullptr : environments.front();
}

void TKFocusGuide::setPreferredFocusedView(const std::shared_ptr<TKView>& view) {
    setPreferredFocusEnvironments(view ? std::vector<std::shared_ptr<TKView>>{view}
                                       : std::vector<std::shared_ptr<TKView>>{});
}
