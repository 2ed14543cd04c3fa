#pragma once

#include "welkin/WKSceneClientProvider.h"
#include "welkin/WKWorkspaceDelegate.h"

#include "foundation/Object.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class WKSSceneClientSettings;

// A process's door to the host's scenes: the process asks through it for
// scenes of its own, and it is the client provider of the process's scenes.
// Requests are answered by the workspace's delegate (the shell), on the main
// queue. A request to create a scene is answered only for a process that
// holds the entitlement kRequestSceneEntitlement, as the system's process
// table says while the process runs; any other is refused with an error in
// the log and a completion with nullptr. A request to destroy a scene goes
// to the delegate for any process (it destroys only the process's own).
// Completions are called on the main queue.
//
// The calls may be made from any thread.
class WKWorkspace final : public Object, public WKSceneClientProvider {
public:
    static constexpr std::string_view kRequestSceneEntitlement = "com.orvane.kestrine.requestScene-daemon";

    // The process's one workspace, made on first use; nullptr for no process.
    static std::shared_ptr<WKWorkspace> workspaceForProcess(const std::shared_ptr<WKProcess>& process);

    // Use workspaceForProcess; `process` must be given.
    explicit WKWorkspace(const std::shared_ptr<WKProcess>& process);

    // nullptr once the process is gone.
    std::shared_ptr<WKProcess> process() const { return _process.lock(); }
    std::shared_ptr<WKProcess> clientProcess() const override { return process(); }

    std::shared_ptr<WKWorkspaceDelegate> delegate() const;
    void setDelegate(const std::weak_ptr<WKWorkspaceDelegate>& delegate);

    // The process asks for a scene: `identifier` empty for one the delegate names.
    void requestSceneCreationWithIdentifierInitialClientSettingsCompletion(
        const std::string& identifier,
        const std::shared_ptr<const WKSSceneClientSettings>& initialClientSettings,
        WKWorkspaceDelegate::CreateSceneCompletion completion);
    void
    requestSceneDestructionWithIdentifierCompletion(const std::string& identifier,
                                                    WKWorkspaceDelegate::DestroySceneCompletion completion);

    // "<WKWorkspace: 0x...; process = 104>"
    std::string description() const override;

private:
    // The delegate, on the main queue; nullptr (logged) when there is none.
    std::shared_ptr<WKWorkspaceDelegate> _delegateForRequest(std::string_view request) const;

    const std::weak_ptr<WKProcess> _process;
    mutable std::mutex _mutex;
    std::weak_ptr<WKWorkspaceDelegate> _delegate;
};
