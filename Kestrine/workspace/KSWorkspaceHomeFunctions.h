#pragma once

#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KSApplication;
class TKGestureRecognizer;
class WKApplicationProcess;
enum class WKSApplicationTerminationReason : int;

// The main workspace's services for the home screen, the busy state,
// termination and the call-interruption record, as plain functions. Main
// thread only.

using KSWorkspaceCompletion = std::function<void(bool succeeded)>;

// Takes the main display to the home screen. Before the request: a running
// transaction is interrupted ("home") when `interruptRunningTransaction` and
// it can be, else failed ("force activate Kestrine") when
// `failRunningTransaction` and it has not completed. false, with `result` hearing
// nullptr and `completion` false, when there is nothing to do: no alert that may
// go and no foreground application. true once the request is submitted.
bool KSWorkspaceRequestKestrineActivation(bool mayDeactivateAlerts, bool interruptRunningTransaction,
                                          bool failRunningTransaction,
                                          std::shared_ptr<TKGestureRecognizer> gestureRecognizer,
                                          KSWorkspaceApplicationTransitionContext::ResultBlock result,
                                          KSWorkspaceCompletion completion);
bool KSWorkspaceActivateKestrine();
bool KSWorkspaceActivateKestrineWithGesture(std::shared_ptr<TKGestureRecognizer> gestureRecognizer);
bool KSWorkspaceActivateKestrineWithCompletion(KSWorkspaceCompletion completion);
// Goes home only when the application is in the foreground.
void KSWorkspaceReturnHomeIfApplicationIsForeground(const std::shared_ptr<KSApplication>& application);

// Display type 0: the main display shows the home screen (no foreground
// application, no alert). Other types: false (no car screen can be attached).
bool KSWorkspaceIsHomeScreenVisibleOnDisplayType(int displayType);
bool KSWorkspaceIsHomeScreenVisible();

// Busy and idle. Before system boot is complete the workspace is busy and
// never idle; afterwards it is busy while a transaction runs.
bool KSWorkspaceHasRunningTransaction();
bool KSWorkspaceIsBusy();
bool KSWorkspaceIsIdle();
bool KSWorkspaceCanBeginTransition();
// Idle, and the home screen shows unless `ignoreHomeScreen`.
bool KSWorkspaceIsIdleOnHomeScreen(bool ignoreHomeScreen);
bool KSWorkspaceIsIdleWithoutAlert();
// Interrupts the running transaction when it can be; true when it was.
bool KSWorkspaceInterruptCurrentTransaction(const std::string& reason);
// "System boot is not complete", "Ongoing transaction: <transaction>" or "Not Busy".
std::string KSWorkspaceBusyDescription();

// Ends the application's processes; `description` (may be empty) is logged,
// the reason's text when empty. A graceful end of a foreground application
// waits its turn on the workspace queue; any other runs at once. `completion`
// (may be empty) hears whether every process ended.
void KSWorkspaceTerminateApplication(const std::shared_ptr<KSApplication>& application,
                                     WKSApplicationTerminationReason reason, bool report,
                                     const std::string& description, KSWorkspaceCompletion completion);
// Reason 1 when `userInitiated`, else 5; no report.
void KSWorkspaceQuitApplication(const std::shared_ptr<KSApplication>& application, bool userInitiated,
                                const std::string& description, KSWorkspaceCompletion completion);
// Ends every application process, in its turn on the workspace queue;
// `completion` runs once on the main queue when the last of them has ended.
void KSWorkspaceTerminateAllApps(WKSApplicationTerminationReason reason, bool report,
                                 const std::string& description, std::function<void()> completion);
// Kills the processes (the shell's own is skipped and counts as ended);
// `completion` (may be empty) hears, on the main queue, true only when every
// other one ended.
void KSWorkspaceKillProcesses(const std::vector<std::shared_ptr<WKApplicationProcess>>& processes,
                              WKSApplicationTerminationReason reason, bool report,
                              const std::string& description, KSWorkspaceCompletion completion);

// The flags go to, and are read from, every process of the application.
void KSWorkspaceSetApplicationRecordingAudio(const std::shared_ptr<KSApplication>& application,
                                             bool recording);
void KSWorkspaceSetApplicationNowPlayingWithAudio(const std::shared_ptr<KSApplication>& application,
                                                  bool playing);
bool KSWorkspaceIsApplicationRecordingAudio(const std::shared_ptr<KSApplication>& application);
bool KSWorkspaceIsApplicationConnectedToAccessory(const std::shared_ptr<KSApplication>& application);

// The application a phone call interrupted. Unless `force`, none is stored
// while a call is in progress; in setup mode, none becomes the setup
// application. Storing none clears the call-started-while-locked flag.
void KSSetApplicationInterruptedByCall(std::shared_ptr<KSApplication> application, bool force);
std::shared_ptr<KSApplication> KSApplicationInterruptedByCall();
void KSSetCallStartedWhileUILocked(bool startedWhileLocked);
bool KSCallStartedWhileUILocked();
void KSWorkspaceClearInterruptedByPhoneFlag();
