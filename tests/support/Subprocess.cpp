// Child processes for the start-up tests: fork, exec, and read both pipes without blocking.
#include "support/Subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

// Starts a child with its output and error on two pipes and gathers what it writes into two
// buffers. The constructor forks and execs; pump waits for data and has drain read it. drain sets
// a descriptor to -1 once its pipe ends, which the loops in readStdoutLines and finish watch for.
// collect records the exit status once, and finish turns it into a result.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Everything the child needs is built before fork: a test process may run SDL's threads,
// and between fork and exec only async-signal-safe calls are allowed.
std::vector<std::string> mergedEnvironment(const ProcessOptions& options)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        bool overridden = false;
        for (const auto& [name, value] : options.environment)
            if (line.compare(0, name.size() + 1, name + "=") == 0)
                overridden = true;
        if (!overridden)
            merged.push_back(line);
    }
    for (const auto& [name, value] : options.environment)
        merged.push_back(name + "=" + value);
    return merged;
}

// The result points into the strings' own storage, so they must outlive it unchanged. execve finds
// the end of each list by the closing null.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (auto& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Returns true when the pipe is empty for now, false once it has ended or failed and is closed.
// The descriptor must be non-blocking, or the read after the last byte would wait.
bool drain(int& fd, std::string& buffer)
{
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n > 0) {
            buffer.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        close(fd);
        fd = -1;
        return false;
    }
}

int countLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

} // namespace

RunningProcess::RunningProcess(const std::string& program, const ProcessOptions& options)
{
    std::vector<std::string> argumentStrings{program};
    argumentStrings.insert(argumentStrings.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv = pointers(argumentStrings);
    std::vector<std::string> environmentStrings = mergedEnvironment(options);
    std::vector<char*> envp = pointers(environmentStrings);
    const char* directory = options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();

    int outPipe[2], errPipe[2];
    // Close-on-exec shuts the child's original pipe ends at execve; the copies dup2 makes do not
    // inherit the flag.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        const int input = open("/dev/null", O_RDONLY);
        if (input < 0 || dup2(input, 0) < 0 || dup2(outPipe[1], 1) < 0 || dup2(errPipe[1], 2) < 0)
            _exit(126);
        if (directory && chdir(directory) != 0)
            _exit(126);
        // The directory has already changed, so a relative program path is looked up from the new
        // one.
        execve(program.c_str(), argv.data(), envp.data());
        // _exit skips the exit handlers and stdio buffers copied from the parent. A failed exec
        // thus shows up as exit status 127, a failed setup as 126.
        _exit(127);
    }
    // While the parent held a write end, its reads would never see end of file, even after the
    // child had gone.
    close(outPipe[1]);
    close(errPipe[1]);
    outFd_ = outPipe[0];
    errFd_ = errPipe[0];
    fcntl(outFd_, F_SETFL, O_NONBLOCK);
    fcntl(errFd_, F_SETFL, O_NONBLOCK);
}

RunningProcess::~RunningProcess()
{
    kill();
    if (outFd_ >= 0)
        close(outFd_);
    if (errFd_ >= 0)
        close(errFd_);
}

void RunningProcess::pump(std::chrono::milliseconds wait)
{
    pollfd fds[2];
    nfds_t count = 0;
    if (outFd_ >= 0)
        fds[count++] = pollfd{outFd_, POLLIN, 0};
    if (errFd_ >= 0)
        fds[count++] = pollfd{errFd_, POLLIN, 0};
    if (count == 0)
        return;
    if (poll(fds, count, static_cast<int>(wait.count())) <= 0)
        return;
    // A hang-up wakes poll as data does, and drain then closes the descriptor. The stream with
    // nothing to read returns at once.
    if (outFd_ >= 0)
        drain(outFd_, out_);
    if (errFd_ >= 0)
        drain(errFd_, err_);
}

void RunningProcess::collect(int options)
{
    // After the child is reaped its pid may be reused, so it must not be waited for again.
    if (ended_ || pid_ <= 0)
        return;
    int status = 0;
    pid_t got;
    do
        got = waitpid(pid_, &status, options);
    while (got < 0 && errno == EINTR);
    if (got == pid_) {
        ended_ = true;
        status_ = status;
    }
}

bool RunningProcess::readStdoutLines(int lines, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (countLines(out_) < lines && outFd_ >= 0 && Clock::now() < deadline)
        pump(std::chrono::milliseconds(50));
    // Whatever reached standard error before the last line was written is in the pipe by now.
    if (errFd_ >= 0)
        drain(errFd_, err_);
    return countLines(out_) >= lines;
}

ProcessResult RunningProcess::finish(std::chrono::milliseconds limit)
{
    ProcessResult result;
    const auto deadline = Clock::now() + limit;
    // A child can close its pipes and run on, or end with output still unread, so the loop waits
    // for both pipes and the exit.
    while ((outFd_ >= 0 || errFd_ >= 0 || !ended_) && Clock::now() < deadline) {
        pump(std::chrono::milliseconds(50));
        collect(WNOHANG);
        // With no descriptors left pump returns immediately, and without this pause the loop would
        // spin.
        if (outFd_ < 0 && errFd_ < 0 && !ended_)
            poll(nullptr, 0, 10); // both pipes closed: the child is on its way out
    }
    if (!ended_) {
        result.timedOut = true;
        kill();
    }
    // Bytes written before a kill are still in the pipe and are picked up here.
    if (outFd_ >= 0)
        drain(outFd_, out_);
    if (errFd_ >= 0)
        drain(errFd_, err_);
    result.out = out_;
    result.err = err_;
    if (WIFEXITED(status_)) {
        // A child may exit by itself between the last check and the kill; it still counts as timed
        // out, not exited.
        result.exited = !result.timedOut;
        result.exitStatus = WEXITSTATUS(status_);
    } else if (WIFSIGNALED(status_)) {
        result.signal = WTERMSIG(status_);
    }
    return result;
}

void RunningProcess::kill()
{
    if (ended_ || pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    collect(0);
}

ProcessResult runProcess(const std::string& program, const ProcessOptions& options,
                         std::chrono::milliseconds limit)
{
    RunningProcess child(program, options);
    return child.finish(limit);
}
