// Runs the real game binary as a child process with its own working directory and
// environment, and collects what it writes to standard output and standard error.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

struct ProcessOptions {
    std::vector<std::string> arguments;
    std::string workingDirectory;
    // Set on top of the test's own environment.
    std::vector<std::pair<std::string, std::string>> environment;
};

struct ProcessResult {
    std::string out;
    std::string err;
    bool exited = false; // ended through exit with exitStatus
    int exitStatus = -1;
    int signal = 0;        // the signal that ended it, if one did
    bool timedOut = false; // it outlived the limit and was killed
};

class RunningProcess {
public:
    RunningProcess(const std::string& program, const ProcessOptions& options);
    ~RunningProcess();
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    // Reads both streams until standard output holds `lines` complete lines, or the child
    // closes it, or `limit` passes. True when the lines arrived.
    bool readStdoutLines(int lines, std::chrono::milliseconds limit);
    // Reads both streams until the child closes them and ends, killing it once `limit` passes.
    ProcessResult finish(std::chrono::milliseconds limit);
    // Ends the child with SIGKILL and collects it; what it wrote so far stays readable.
    void kill();

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    // Moves whatever the pipes hold into the buffers, waiting at most `wait` for data.
    void pump(std::chrono::milliseconds wait);
    void collect(int options);

    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string out_;
    std::string err_;
    bool ended_ = false;
    int status_ = 0;
};

ProcessResult runProcess(const std::string& program, const ProcessOptions& options,
                         std::chrono::milliseconds limit);
