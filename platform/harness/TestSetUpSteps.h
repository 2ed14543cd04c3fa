#pragma once

// Runs `step` at the end of every test's set-up, once the fresh environment
// (TestEnvironment) is in place: a library above the harness installs its
// implementations of the platform's services there. Call it before the tests
// run, from a static initializer.
void TestAddSetUpStep(void (*step)());

// Runs `step` at the start of every test's tear-down, while the environment
// is still whole (the last added first): a library above the harness drops
// what it owns there, before the singletons go. Call it as TestAddSetUpStep.
void TestAddTearDownStep(void (*step)());
