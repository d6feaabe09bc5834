// Runs a command several times after one warm-up run and prints the median time and the median
// peak resident memory of the whole process. The time is the whole process's wall time, unless the
// program marks a moment of its own (the benchmark programs mark their first paint): then it is the
// time from the start to that mark. With --fresh-config, every run starts with an empty settings
// folder (made before the clock starts) as its XDG_CONFIG_HOME.
//   measure <runs> [--fresh-config <folder>] <command> [arguments...]
// Output: "<median milliseconds> <median peak KiB>"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run {
    double milliseconds;
    long peakKiB;
};

std::string freshConfig;
const std::string markFile = std::filesystem::temp_directory_path() / ("measure-mark-" + std::to_string(getpid()));

Run runOnce(char* argv[])
{
    if (!freshConfig.empty()) {
        std::filesystem::remove_all(freshConfig);
        std::filesystem::create_directories(freshConfig);
        setenv("XDG_CONFIG_HOME", freshConfig.c_str(), 1);
    }
    std::filesystem::remove(markFile);
    setenv("MIRLET_BENCH_MARK_FILE", markFile.c_str(), 1);
    timespec monotonic{};
    clock_gettime(CLOCK_MONOTONIC, &monotonic);
    setenv("MIRLET_BENCH_START_NS",
        std::to_string(static_cast<long long>(monotonic.tv_sec) * 1000000000LL + monotonic.tv_nsec).c_str(), 1);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The measured program's own output is not part of the figures.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) < 0) {
        std::perror("measure");
        std::exit(1);
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "measure: %s failed\n", argv[0]);
        std::exit(1);
    }
    double milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    if (std::FILE* mark = std::fopen(markFile.c_str(), "r")) {
        double marked = 0;
        if (std::fscanf(mark, "%lf", &marked) == 1)
            milliseconds = marked;
        std::fclose(mark);
        std::filesystem::remove(markFile);
    }
    return {milliseconds, usage.ru_maxrss};
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: measure <runs> [--fresh-config <folder>] <command> [arguments...]\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    int command = 2;
    if (std::string(argv[2]) == "--fresh-config" && argc > 4) {
        freshConfig = argv[3];
        command = 4;
    }
    runOnce(argv + command);
    std::vector<double> times;
    std::vector<long> peaks;
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(argv + command);
        times.push_back(run.milliseconds);
        peaks.push_back(run.peakKiB);
    }
    std::printf("%.2f %ld\n", median(times), median(peaks));
    return 0;
}
