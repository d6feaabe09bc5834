// Times one start of an editor black-box on the X display in $DISPLAY, the same way for every
// editor, ours or another:
//   - the clock starts just before the editor is started (in a session of its own, so that
//     everything it starts can be found and ended);
//   - the editor is idle with its file shown when a top-level window of one of its processes is
//     mapped (the window manager lists it in _NET_CLIENT_LIST, _NET_WM_PID names the process) and
//     the processor time of that process, all its threads together, has not grown for the quiet
//     period (150 ms by default);
//   - the figure is the moment the processor time was last seen growing before that quiet period,
//     or the moment the window was seen mapped if that came later (nothing is shown before).
// With --key, the keys are then typed into the window (xdotool, through the X server's test
// extension, with the window active) and the time from the key to idle again is taken the same
// way, with the processor time the key cost. Each --before is typed first, in order, and waited
// for until idle, uncounted: it puts the editor where the key is to be measured (at the end of the
// file, in a dialog). Keys are xdotool key names, several separated by blanks. The peak memory is
// the window's process's VmHWM, read just before the editor is ended. Everything the editor
// started is ended with it.
//   peer_probe [--timeout seconds] [--quiet ms] [--before keys]... [--key keys] -- command [arguments...]
//   peer_probe --wait-for-window-manager
// Output: "<ms to idle> <peak KiB> <ms to the window mapped> <ms key to idle> <key CPU ms>" (the
// last two "-" without --key); or "timeout <stage>" or "failed <reason>", with status 1.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t interrupted = 0;

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void sleepMs(double ms)
{
    timespec pause{time_t(ms / 1000), long(ms * 1e6) % 1000000000L};
    nanosleep(&pause, nullptr);
}

bool isNumber(const char* name)
{
    if (*name == '\0')
        return false;
    for (; *name; ++name)
        if (*name < '0' || *name > '9')
            return false;
    return true;
}

// The parent and the session of a process, from /proc/<pid>/stat (the fields after the name,
// which may itself hold spaces and parentheses).
bool parentAndSession(pid_t pid, pid_t& parent, pid_t& session)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return false;
    const auto end = line.rfind(')');
    if (end == std::string::npos)
        return false;
    std::istringstream fields(line.substr(end + 2));
    char state = 0;
    pid_t group = 0;
    return bool(fields >> state >> parent >> group >> session);
}

// The processor time of a process, every thread's together, in nanoseconds (schedstat is exact
// where /proc/<pid>/stat counts in ticks of 10 ms). Negative when the process is gone.
long long readProcessorTimeNs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder)
        return -1;
    long long total = 0;
    while (dirent* entry = readdir(folder)) {
        if (!isNumber(entry->d_name))
            continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        long long onCpu = 0;
        if (in >> onCpu)
            total += onCpu;
    }
    closedir(folder);
    return total;
}

long peakKiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Every process the editor started, with the moment its processor time was last seen growing.
class Family {
public:
    explicit Family(pid_t leader)
        : leader_(leader)
    {
        members_[leader] = {};
    }

    // Takes in the processes of the leader's session and their descendants (a process that
    // leaves the session stays a member through its parent).
    void discover()
    {
        DIR* proc = opendir("/proc");
        if (!proc)
            return;
        while (dirent* entry = readdir(proc)) {
            if (!isNumber(entry->d_name))
                continue;
            const pid_t pid = pid_t(std::atol(entry->d_name));
            pid_t parent = 0, session = 0;
            if (members_.count(pid) || !parentAndSession(pid, parent, session))
                continue;
            if (session == leader_ || members_.count(parent))
                members_[pid] = {};
        }
        closedir(proc);
    }

    void sample(double now)
    {
        for (auto& [pid, member] : members_) {
            const long long time = readProcessorTimeNs(pid);
            if (time < 0)
                continue;
            if (time != member.processorTimeNs) {
                member.processorTimeNs = time;
                member.lastGrowthMs = now;
            }
        }
    }

    bool contains(pid_t pid) const { return members_.count(pid) != 0; }
    double lastGrowthMs(pid_t pid) const { return members_.at(pid).lastGrowthMs; }
    long long processorTimeNs(pid_t pid) const { return members_.at(pid).processorTimeNs; }

    // Ends every member: a polite signal first, then, after a grace period, a hard one. Only the
    // processes found here are signalled, each by its own id.
    void end(double graceMs)
    {
        discover();
        for (const auto& [pid, member] : members_)
            kill(pid, SIGTERM);
        const double deadline = nowMs() + graceMs;
        while (nowMs() < deadline) {
            reap();
            bool anyLeft = false;
            for (const auto& [pid, member] : members_)
                anyLeft = anyLeft || kill(pid, 0) == 0;
            if (!anyLeft)
                return;
            sleepMs(20);
        }
        discover();
        for (const auto& [pid, member] : members_)
            kill(pid, SIGKILL);
        sleepMs(50);
        reap();
    }

    void reap()
    {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {}
    }

    bool anyAlive()
    {
        discover();
        reap();
        for (const auto& [pid, member] : members_)
            if (kill(pid, 0) == 0)
                return true;
        return false;
    }

    bool leaderRunning() { return waitpid(leader_, nullptr, WNOHANG) == 0; }

private:
    struct Member {
        long long processorTimeNs = -1;
        double lastGrowthMs = 0;
    };
    pid_t leader_;
    std::map<pid_t, Member> members_;
};

// The first mapped top-level window the window manager lists for a member of the family.
bool findWindow(Display* display, const Family& family, Window& found, pid_t& owner)
{
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), clientList, 0, 4096, False, XA_WINDOW, &type, &format,
            &count, &after, &data)
            != Success
        || !data)
        return false;
    std::vector<Window> windows(reinterpret_cast<Window*>(data), reinterpret_cast<Window*>(data) + count);
    XFree(data);
    for (const Window window : windows) {
        unsigned char* pidData = nullptr;
        unsigned long pidCount = 0;
        if (XGetWindowProperty(
                display, window, wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &pidCount, &after, &pidData)
                != Success
            || !pidData)
            continue;
        const pid_t pid = pid_t(*reinterpret_cast<unsigned long*>(pidData));
        XFree(pidData);
        // A dialog (a progress or a question shown while the file loads) is not the editor showing
        // its file.
        Window transientFor = 0;
        if (XGetTransientForHint(display, window, &transientFor))
            continue;
        XWindowAttributes attributes{};
        if (family.contains(pid) && XGetWindowAttributes(display, window, &attributes)
            && attributes.map_state == IsViewable) {
            found = window;
            owner = pid;
            return true;
        }
    }
    return false;
}

// Runs a helper command (xdotool) to its end, sampling the family meanwhile.
bool runHelper(const std::vector<std::string>& arguments, Family& family, double deadline)
{
    const pid_t helper = fork();
    if (helper == 0) {
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(helper, &status, WNOHANG) == 0) {
        if (interrupted || nowMs() > deadline) {
            kill(helper, SIGKILL);
            waitpid(helper, nullptr, 0);
            return false;
        }
        family.sample(nowMs());
        sleepMs(2);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

constexpr double SampleMs = 5;

// Waits until the owner's processor time has not grown for the quiet period; false on the deadline.
bool waitForQuiet(Family& family, pid_t owner, double quietMs, double deadline)
{
    double lastDiscovery = 0;
    while (!interrupted && nowMs() < deadline) {
        const double now = nowMs();
        if (now - lastDiscovery > 50) {
            family.discover();
            lastDiscovery = now;
        }
        family.sample(now);
        if (now - family.lastGrowthMs(owner) >= quietMs)
            return true;
        if (!family.leaderRunning() && kill(owner, 0) != 0)
            return false;
        sleepMs(SampleMs);
    }
    return false;
}

int waitForWindowManager()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::puts("failed no X display");
        return 1;
    }
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    for (int attempt = 0; attempt < 150; ++attempt) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                &count, &after, &data)
                == Success
            && data) {
            XFree(data);
            if (count == 1) {
                XCloseDisplay(display);
                return 0;
            }
        }
        sleepMs(100);
    }
    XCloseDisplay(display);
    std::puts("failed no window manager");
    return 1;
}

// xdotool's command typing the keys named, separated by blanks, to the window with the focus.
std::vector<std::string> keyCommand(const std::string& keys)
{
    std::vector<std::string> command{"xdotool", "key", "--clearmodifiers"};
    std::istringstream names(keys);
    for (std::string name; names >> name;)
        command.push_back(name);
    return command;
}

} // namespace

int main(int argc, char* argv[])
{
    double timeoutMs = 60000, quietMs = 150;
    std::string keys;
    std::vector<std::string> before;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string option = argv[first];
        if (option == "--wait-for-window-manager")
            return waitForWindowManager();
        if (option == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc) {
            std::fprintf(stderr,
                "usage: peer_probe [--timeout s] [--quiet ms] [--before keys]... [--key keys] -- command "
                "[arguments...]\n");
            return 2;
        }
        if (option == "--timeout")
            timeoutMs = std::atof(argv[++first]) * 1000;
        else if (option == "--quiet")
            quietMs = std::atof(argv[++first]);
        else if (option == "--key")
            keys = argv[++first];
        else if (option == "--before")
            before.push_back(argv[++first]);
        else {
            std::fprintf(stderr, "peer_probe: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "peer_probe: no command\n");
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::puts("failed no X display");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    struct sigaction onSignal {};
    onSignal.sa_handler = [](int) { interrupted = 1; };
    sigaction(SIGINT, &onSignal, nullptr);
    sigaction(SIGTERM, &onSignal, nullptr);
    sigaction(SIGHUP, &onSignal, nullptr);

    const double start = nowMs();
    const pid_t leader = fork();
    if (leader < 0) {
        std::puts("failed fork");
        return 1;
    }
    if (leader == 0) {
        // The editor's own messages go with the probe's messages, never into its result.
        setsid();
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    Family family(leader);
    const double deadline = start + timeoutMs;

    // Up to the first mapped window.
    Window window = 0;
    pid_t owner = 0;
    double mapped = 0, lastDiscovery = 0;
    std::string failure;
    while (!window) {
        const double now = nowMs();
        if (interrupted) {
            failure = "failed interrupted";
            break;
        }
        if (now > deadline) {
            failure = "timeout before a window was shown";
            break;
        }
        if (!family.leaderRunning() && !family.anyAlive()) {
            failure = "failed the editor ended before showing a window";
            break;
        }
        if (now - lastDiscovery >= 50) {
            family.discover();
            lastDiscovery = now;
        }
        family.sample(now);
        if (findWindow(display, family, window, owner))
            mapped = nowMs();
        if (!window)
            sleepMs(SampleMs);
    }

    double idle = 0, keyToIdle = -1, keyCpu = -1;
    if (failure.empty()) {
        if (!waitForQuiet(family, owner, quietMs, deadline))
            failure = interrupted ? "failed interrupted" : "timeout before the editor went idle";
        else
            idle = std::max(family.lastGrowthMs(owner), mapped) - start;
    }
    if (failure.empty() && !keys.empty()) {
        const double keyDeadline = nowMs() + timeoutMs;
        const std::string id = std::to_string(window);
        // The window is made active and left to settle before the key, so that neither the
        // activation nor its repaint is counted as the key's.
        if (!runHelper({"xdotool", "windowactivate", "--sync", id}, family, nowMs() + 10000))
            failure = "failed the window could not be activated";
        else if (!waitForQuiet(family, owner, quietMs, keyDeadline))
            failure = "timeout before the editor went idle after activation";
        for (const std::string& preparation : before) {
            if (!failure.empty())
                break;
            if (!runHelper(keyCommand(preparation), family, keyDeadline))
                failure = "failed xdotool key";
            else if (!waitForQuiet(family, owner, quietMs, keyDeadline))
                failure = "timeout before the editor went idle after a key typed before";
        }
        if (failure.empty()) {
            const double keyStart = nowMs();
            const long long cpuBefore = family.processorTimeNs(owner);
            if (!runHelper(keyCommand(keys), family, keyDeadline))
                failure = "failed xdotool key";
            else if (!waitForQuiet(family, owner, quietMs, keyDeadline))
                failure = interrupted ? "failed interrupted" : "timeout before the editor went idle after the key";
            else {
                const double growth = family.lastGrowthMs(owner);
                keyToIdle = growth > keyStart ? growth - keyStart : 0;
                keyCpu = double(family.processorTimeNs(owner) - cpuBefore) / 1e6;
            }
        }
    }
    const long peak = failure.empty() ? peakKiB(owner) : -1;
    family.end(3000);
    XCloseDisplay(display);
    if (!failure.empty()) {
        std::puts(failure.c_str());
        return 1;
    }
    if (keys.empty())
        std::printf("%.1f %ld %.1f - -\n", idle, peak, mapped - start);
    else
        std::printf("%.1f %ld %.1f %.1f %.1f\n", idle, peak, mapped - start, keyToIdle, keyCpu);
    return 0;
}
