// A Gomocup brain: one of the computer players on standard input and output.
// DUVO_BRAIN_KIND names the player (an AiPlayerKind value).
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "tools/brain/BrainProtocol.h"
#include "tools/common/WriteAll.h"

#ifndef DUVO_BRAIN_KIND
#error "DUVO_BRAIN_KIND must name an AiPlayerKind"
#endif

namespace {

// One answer line in one write, so that the manager sees it at once.
bool WriteLine(const std::string& answer) {
    return WriteAll(STDOUT_FILENO, answer + "\n");
}

}  // namespace

int main() {
    // A manager that has gone away ends the brain quietly.
    std::signal(SIGPIPE, SIG_IGN);

    CBrainProtocol protocol(AiPlayerKind::DUVO_BRAIN_KIND);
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
