/*
 * Shared helpers for test programs: locating fixtures, making scratch directories, running shell
 * commands and reading or writing whole files. Several scoped types change process state in their
 * constructor and put it back in their destructor: environment variables, the thread's CPU
 * affinity, a fake cgroup quota and the shared thread pool's size. They restore only what they
 * saved, so each must outlive the code that reads the changed state.
 */
#include "support/TestSupport.h"

#include "platform/HandedOver.h"

#include <QThreadPool>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

namespace vt::test {

std::filesystem::path sharedFixture(std::string_view name)
{
    const char* dir = std::getenv("VELLUMTIDE_FIXTURES");
    // The environment variable wins over the compiled-in default.
    std::filesystem::path base = dir ? dir : VELLUMTIDE_DEFAULT_FIXTURES;
    return base / name;
}

TempDir::TempDir()
{
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name already exists, so the loop draws new random
    // names until it makes a fresh directory.
    for (;;) {
        path_ = base / ("vellumtide-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name))
{
    // Captured before the change so the destructor can restore it; a variable that was unset is
    // unset again afterwards.
    if (const char* old = std::getenv(name_.c_str())) previous_ = old;
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv()
{
    if (previous_)
        ::setenv(name_.c_str(), previous_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

PinnedThread::PinnedThread(std::size_t cores)
{
    CPU_ZERO(&previous_);
    if (sched_getaffinity(0, sizeof(previous_), &previous_) != 0) throw std::runtime_error("the thread's cores are unknown");
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    // Keeps the first `cores` CPUs the thread may already use, in number order; when fewer are
    // available, cores_ ends below the request.
    for (int cpu = 0; cpu < CPU_SETSIZE && cores_ < cores; ++cpu)
        if (CPU_ISSET(cpu, &previous_)) {
            CPU_SET(cpu, &pinned);
            ++cores_;
        }
    if (sched_setaffinity(0, sizeof(pinned), &pinned) != 0) throw std::runtime_error("the thread could not be pinned");
}

PinnedThread::~PinnedThread() { sched_setaffinity(0, sizeof(previous_), &previous_); }

namespace {

// A version 2 mount whose root group, the process's own, holds the quota.
std::filesystem::path quotaMount(const TempDir& groups, std::size_t cores)
{
    // cpu.max holds the quota and then the period, in microseconds: 2 cores gives "200000 100000".
    writeFile(groups / "cpu.max", std::to_string(cores * 100000) + " 100000\n");
    writeFile(groups / "cgroup", "0::/\n");
    return groups.path();
}

}  // namespace

// groups_ is used here, so it has to be declared before at_ to be constructed first.
CoreQuota::CoreQuota(std::size_t cores) : at_(quotaMount(groups_, cores), groups_ / "cgroup") {}

SharedPoolKept::SharedPoolKept() : threads_(detail::shortJobs().maxThreadCount()) {}

SharedPoolKept::~SharedPoolKept() { detail::shortJobs().setMaxThreadCount(threads_); }

int run(const std::string& command)
{
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    // Output is discarded, and a command that did not exit normally, such as one killed by a
    // signal, gives -1 instead of an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string commandOutput(const std::string& command)
{
    // Only standard output is captured; a failed popen gives an empty string, and the exit status
    // is dropped.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe) return out;
    std::array<char, 4096> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) out.append(chunk.data(), n);
    return out;
}

std::string shellQuote(std::string_view arg)
{
    // Wraps the argument in single quotes and writes each quote inside it as '\'' so the shell
    // takes it literally: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : arg) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream's state covers both opening and writing, so a failure at either step throws.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace vt::test
