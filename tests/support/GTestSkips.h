// CTest reads this exit code as "skipped" (SKIP_RETURN_CODE in DorvaneTest.cmake), so a run in
// which every case that ran passed but some skipped is not counted as passed.
#pragma once

#include <gtest/gtest.h>

namespace dvtest {

inline constexpr int kSkippedExitCode = 77;

inline int exitCodeOf(int runAllTestsResult)
{
    const ::testing::UnitTest &u = *::testing::UnitTest::GetInstance();
    if (runAllTestsResult == 0 && u.skipped_test_count() > 0) return kSkippedExitCode;
    return runAllTestsResult;
}

} // namespace dvtest
