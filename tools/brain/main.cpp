// A Gomocup brain: one of the computer players on standard input and output.
// DUVO_BRAIN_KIND names the player (an AiPlayerKind value). Managers start
// it without arguments; A.I 3 also takes a step of strength and a seed.
//
// A thread reads standard input all the time, so that END and YXSTOP reach
// a search in progress; the main thread handles the lines and answers.
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ai/Ai3Engine.h"
#include "tools/brain/BrainPlayer.h"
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

// Reads standard input into the inbox until it ends, the inbox is shut or a
// byte arrives on wake.
void ReadInput(CBrainInbox& inbox, int wake) {
    CBrainLineReader reader;
    std::vector<BrainLine> lines;
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[1].revents != 0) {
            return;
        }
        if (fds[0].revents == 0) {
            continue;
        }
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        reader.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), lines);
        if (!inbox.Push(lines)) {
            return;
        }
    }
    reader.Finish(lines);
    inbox.Push(lines);
    inbox.Close();
}

constexpr int kBadArguments = 2;

// The player, or the exit status when the arguments end the run.
std::unique_ptr<CBrainPlayer> MakePlayer(int argc, char** argv, int& status) {
    constexpr AiPlayerKind kind = AiPlayerKind::DUVO_BRAIN_KIND;
    CLI::App app{"A Gomocup brain: the protocol on standard input and output."};
    int level = ai3::kFullLevel;
    uint64_t seed = 0;
    if (kind == AiPlayerKind::Ai3) {
        app.add_option("--level", level,
                       "the step of strength, 0 (the weakest) to " +
                           std::to_string(ai3::kFullLevel) + " (full strength)")
            ->check(CLI::Range(0, ai3::kFullLevel))
            ->capture_default_str();
        app.add_option("--seed", seed,
                       "with the position, picks a weaker step's move among those near the best")
            ->capture_default_str();
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        status = app.exit(e);
        return nullptr;
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        status = kBadArguments;
        return nullptr;
    }
    if (kind != AiPlayerKind::Ai3) {
        return MakeBrainPlayer(kind);
    }
    auto player = std::make_unique<CAi3BrainPlayer>();
    player->SetLevel(level, seed);
    return player;
}

}  // namespace

int main(int argc, char** argv) {
    // A manager that has gone away ends the brain quietly.
    std::signal(SIGPIPE, SIG_IGN);

    int status = 0;
    std::unique_ptr<CBrainPlayer> player = MakePlayer(argc, argv, status);
    if (!player) {
        return status;
    }

    // Without a standard input there is nothing to answer, and the pipe
    // below would take its place.
    if (fcntl(STDIN_FILENO, F_GETFD) < 0) {
        return 0;
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        WriteLine("ERROR cannot start the input thread");
        return 1;
    }
    CBrainProtocol protocol(std::move(player));
    CBrainInbox inbox;
    protocol.SetStopFlag(&inbox.StopFlag());
    std::thread reader(ReadInput, std::ref(inbox), wake[0]);

    std::vector<std::string> answers;
    BrainLine line;
    bool bWriting = true;
    while (bWriting && !protocol.Finished() && inbox.Pop(line)) {
        protocol.HandleLine(line, answers);
        for (const std::string& answer : answers) {
            bWriting = bWriting && WriteLine(answer);
        }
        answers.clear();
    }

    inbox.Shut();
    const char byte = 0;
    while (write(wake[1], &byte, 1) < 0 && errno == EINTR) {
    }
    reader.join();
    close(wake[0]);
    close(wake[1]);
    return 0;
}
