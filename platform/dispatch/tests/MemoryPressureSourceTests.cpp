/*
 * Reports memory statuses and checks which of them a MemoryPressureSource passes to its handler on
 * the main queue. A source hears a status only if it is resumed, not cancelled, and has that
 * status in its mask.
 */
#include "dispatch/MemoryPressureSource.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MemoryPressureSourceTests, OnlyResumedSourcesHearTheStatusesOfTheirMask) {
    std::vector<std::uint64_t> heard;
    const auto source =
        MemoryPressureSource::withMask(MemoryStatus::kNormal | MemoryStatus::kWarning, DispatchQueue::main());
    source->setEventHandler([&] { heard.push_back(source->data()); });
    MemoryStatus::report(MemoryStatus::kWarning);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(heard.empty()) << "not resumed yet";

    source->resume();
    for (const auto status : {MemoryStatus::kWarning, MemoryStatus::kCritical, MemoryStatus::kWarning,
                              MemoryStatus::kNormal}) {
        MemoryStatus::report(status);
    }
    RunLoop::runUntilIdle();
    // Critical is outside the mask, which leaves warning, warning and normal. The warning reported
    // before resume is not made up for.
    EXPECT_EQ(heard, (std::vector<std::uint64_t>{2, 2, 1}));

    MemoryStatus::report(MemoryStatus::kWarning);
    source->cancel();
    RunLoop::runUntilIdle();
    EXPECT_EQ(heard.size(), 3u) << "a cancelled source hears nothing, even what was under way";
}
