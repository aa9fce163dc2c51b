// The whole start-up of the program as a process: from its start until the
// first turn of its event loop with the main window shown, beside a bare Qt
// tab window of the same size (baretabwindow.cpp). Both are started from the
// folder of this program (the build's bin/, with the shipped cfg.ini),
// alternately and one after the other, each with a home folder of its own
// whose options ask no question at start. The time is Taviron's; the
// counters give both medians, the median of the rounds' ratios and the peak
// memory of either process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

struct Sample {
    double seconds = 0;
    long maxRssKb = 0;
};

// A home and temporary folder for the started programs, removed afterwards.
class Sandbox {
public:
    Sandbox()
    {
        std::string pattern = (fs::temp_directory_path() / "taviron-startup-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        m_home = pattern;
        const fs::path user = m_home / ".local" / "share" / "Taviron";
        fs::create_directories(user);
        fs::create_directories(m_home / "tmp");
        std::ofstream(user / "config.ini") << "[DESIGN]\nstylename=Golden Graphite 2\n\n[UPDATE]\nmode=2\n";

        const char *platform = std::getenv("QT_QPA_PLATFORM");
        const std::vector<std::string> own = {
            "HOME=" + m_home.string(),
            "XDG_DATA_HOME=" + (m_home / ".local" / "share").string(),
            "XDG_CONFIG_HOME=" + (m_home / ".config").string(),
            "XDG_CACHE_HOME=" + (m_home / ".cache").string(),
            "TMPDIR=" + (m_home / "tmp").string(),
            std::string("QT_QPA_PLATFORM=") + (platform && *platform ? platform : "offscreen"),
            "TAVIRON_STARTUP_PROBE=1",
        };
        for (char **e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string key = entry.substr(0, entry.find('=') + 1);
            if (std::none_of(own.begin(), own.end(), [&](const std::string &o) { return o.rfind(key, 0) == 0; }))
                m_env.push_back(entry);
        }
        m_env.insert(m_env.end(), own.begin(), own.end());
        for (std::string &e : m_env)
            m_envp.push_back(e.data());
        m_envp.push_back(nullptr);
    }
    ~Sandbox()
    {
        std::error_code ignored;
        fs::remove_all(m_home, ignored);
    }
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    char *const *envp() { return m_envp.data(); }

private:
    fs::path m_home;
    std::vector<std::string> m_env;
    std::vector<char *> m_envp;
};

// Starts the program and waits for its "shown"; the time is taken up to
// there, the program's end is awaited outside it.
Sample startOnce(const std::string &program, char *const *envp)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string arg0 = program;
    char *argv[] = {arg0.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        throw std::runtime_error(program + ": " + std::strerror(spawned));
    }
    std::string out;
    char buffer[256];
    while (out.find("shown\n") == std::string::npos) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buffer, size_t(n));
    }
    const auto shown = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (out.find("shown\n") == std::string::npos)
        throw std::runtime_error(program + " ended without showing its window");
    return {std::chrono::duration<double>(shown - start).count(), usage.ru_maxrss};
}

template <class T>
double median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? double(v[n / 2]) : (double(v[n / 2 - 1]) + double(v[n / 2])) / 2;
}

void BM_Startup(benchmark::State &state)
{
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string taviron = (bin / "taviron").string();
    const std::string bare = (bin / "bare_tab_window").string();
    try {
        Sandbox sandbox;
        // One round unmeasured: the files and libraries are read once.
        startOnce(bare, sandbox.envp());
        startOnce(taviron, sandbox.envp());

        std::vector<double> bareMs, tavironMs, ratios;
        std::vector<long> bareRss, tavironRss;
        bool tavironFirst = false;
        for (auto _ : state) {
            Sample b, t;
            if (tavironFirst) {
                t = startOnce(taviron, sandbox.envp());
                b = startOnce(bare, sandbox.envp());
            } else {
                b = startOnce(bare, sandbox.envp());
                t = startOnce(taviron, sandbox.envp());
            }
            tavironFirst = !tavironFirst;
            state.SetIterationTime(t.seconds);
            bareMs.push_back(b.seconds * 1000);
            tavironMs.push_back(t.seconds * 1000);
            ratios.push_back(t.seconds / b.seconds);
            bareRss.push_back(b.maxRssKb);
            tavironRss.push_back(t.maxRssKb);
        }
        state.counters["bare_ms"] = median(bareMs);
        state.counters["taviron_ms"] = median(tavironMs);
        state.counters["ratio"] = median(ratios);
        state.counters["bare_peak_kb"] = median(bareRss);
        state.counters["taviron_peak_kb"] = median(tavironRss);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_Startup)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
