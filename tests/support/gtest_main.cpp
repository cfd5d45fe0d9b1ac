// GoogleTest entry point for tests without a QApplication.
#include "GTestSkips.h"

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return dvtest::exitCodeOf(RUN_ALL_TESTS());
}
