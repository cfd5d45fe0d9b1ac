// Start-up benchmark: starts Dorvane with DORVANE_STARTUP_PROBE set and times process start to
// the line it prints once the main window has painted its filled data-source list.
//
//   dv_startup_bench <path to Dorvane> [runs] [<path to dv_startup_hello>]
//
// With the third argument, each start of Dorvane is followed by one of the bare Qt window (same
// probe line), and the medians of both and their ratio are printed.
//
// The first start runs on an empty data directory (it creates the store and the sample
// database); the timed runs that follow reuse that directory, as every later start of a user
// does. Prints each run and the median, minimum and maximum in milliseconds.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// One start; returns milliseconds to the probe's line, or a negative value on failure.
double timeOneStart(const std::string &program)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};

    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(rc));
        return -1;
    }
    std::string out;
    double ms = -1;
    char buf[256];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buf, size_t(n));
        if (ms < 0 && out.find("dorvane-startup-shown\n") != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "Dorvane ended with status %d\n", status);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <path to Dorvane> [runs]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    const std::string hello = argc > 3 ? argv[3] : std::string();

    char dir[] = "/tmp/dorvane-startup-XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("DORVANE_HOME", dir, 1);
    setenv("DORVANE_STARTUP_PROBE", "1", 1);

    const double first = timeOneStart(program);
    if (first < 0) {
        std::fprintf(stderr, "the first start never showed its window\n");
        return 1;
    }
    std::printf("first start (creates the store and the sample): %.1f ms\n", first);

    std::vector<double> times, helloTimes;
    for (int i = 0; i < runs; ++i) {
        const double ms = timeOneStart(program);
        if (ms < 0) {
            std::fprintf(stderr, "run %d never showed its window\n", i + 1);
            return 1;
        }
        times.push_back(ms);
        if (hello.empty()) {
            std::printf("run %2d: %.1f ms\n", i + 1, ms);
            continue;
        }
        const double h = timeOneStart(hello);
        if (h < 0) {
            std::fprintf(stderr, "run %d: the bare window never showed\n", i + 1);
            return 1;
        }
        helloTimes.push_back(h);
        std::printf("run %2d: %.1f ms  bare window %.1f ms\n", i + 1, ms, h);
    }
    auto medianOf = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    const double median = medianOf(times);
    std::printf("runs %zu  median %.1f ms  min %.1f ms  max %.1f ms  (target: median under 400 ms)\n", n, median,
                times.front(), times.back());
    if (!helloTimes.empty()) {
        const double h = medianOf(helloTimes);
        std::printf("bare Qt window: median %.1f ms  ratio %.2f\n", h, median / h);
    }

    // Leave nothing behind.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return median < 400 ? 0 : 3;
}
