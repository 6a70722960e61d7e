// A Gomocup brain: one of the two computer players on standard input and
// output. DUVO_BRAIN_PLAYER (1 or 2) selects "A.I 1" or "A.I 2".
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "tools/brain/BrainProtocol.h"

#ifndef DUVO_BRAIN_PLAYER
#error "DUVO_BRAIN_PLAYER must be 1 or 2"
#endif

namespace {

// One answer line in one write, so that the manager sees it at once.
bool WriteLine(const std::string& answer) {
    const std::string line = answer + "\n";
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = write(STDOUT_FILENO, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main() {
    // A manager that has gone away ends the brain quietly.
    std::signal(SIGPIPE, SIG_IGN);

    CBrainProtocol protocol(DUVO_BRAIN_PLAYER == 1 ? BrainPlayer::Ai1 : BrainPlayer::Ai2);
    CBrainLineReader reader;
    std::vector<BrainLine> lines;
    std::vector<std::string> answers;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n > 0) {
            reader.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), lines);
        } else {
            reader.Finish(lines);
        }
        for (const BrainLine& line : lines) {
            protocol.HandleLine(line, answers);
            for (const std::string& answer : answers) {
                if (!WriteLine(answer)) {
                    return 0;
                }
            }
            answers.clear();
            if (protocol.Finished()) {
                return 0;
            }
        }
        lines.clear();
        if (n <= 0) {
            return 0;
        }
    }
}
