/*
 * Runs a child by fork and execv with its standard streams on three pipes, and serves them from
 * one poll loop before reaping it. Closing pipe ends steers the flow: the child meets the end of
 * its input once the parent drops the write end, and the loop ends once both read ends are closed
 * or poll fails.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        // The flag closes these descriptors at execv, while the dup2 copies on 0, 1 and 2 stay
        // open. Without it the child would hold the write end of its own input and never see it
        // end.
        if (pipe2(fd, O_CLOEXEC) != 0) {
            fd[0] = fd[1] = -1;
        }
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() {
        if (fd[0] >= 0) {
            close(fd[0]);
        }
        // -1 marks the end as closed, so a second call or the destructor does not close a reused
        // descriptor number.
        fd[0] = -1;
    }
    void CloseWrite() {
        if (fd[1] >= 0) {
            close(fd[1]);
        }
        fd[1] = -1;
    }
};

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input) {
    ProcessResult result;
    Pipe in, out, err;
    const pid_t pid = fork();
    if (pid < 0) {
        return result;
    }
    if (pid == 0) {
        dup2(in.fd[0], 0);
        dup2(out.fd[1], 1);
        dup2(err.fd[1], 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    in.CloseRead();
    // While the parent held a write end itself, read could never report the end of that stream.
    out.CloseWrite();
    err.CloseWrite();
    // Writing to a child that no longer reads then fails with EPIPE instead of killing this
    // process.
    signal(SIGPIPE, SIG_IGN);

    size_t written = 0;
    if (input.empty()) {
        in.CloseWrite();
    }
    char buffer[65536];
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        pollfd fds[3];
        int n = 0;
        for (int fd : {out.fd[0], err.fd[0]}) {
            if (fd >= 0) {
                fds[n++] = pollfd{fd, POLLIN, 0};
            }
        }
        if (in.fd[1] >= 0) {
            fds[n++] = pollfd{in.fd[1], POLLOUT, 0};
        }
        if (poll(fds, static_cast<nfds_t>(n), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) {
                continue;
            }
            if (fds[i].fd == in.fd[1]) {
                const ssize_t w = write(in.fd[1], input.data() + written, input.size() - written);
                if (w <= 0) {
                    in.CloseWrite();
                } else if ((written += static_cast<size_t>(w)) == input.size()) {
                    in.CloseWrite();
                }
                continue;
            }
            const ssize_t r = read(fds[i].fd, buffer, sizeof buffer);
            const bool isOut = fds[i].fd == out.fd[0];
            if (r <= 0) {
                (isOut ? out : err).CloseRead();
            } else {
                (isOut ? result.out : result.err).append(buffer, static_cast<size_t>(r));
            }
        }
    }
    in.CloseWrite();
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by signal 9 gives 137, as in a shell.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
