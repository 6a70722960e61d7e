#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Platform.h"

// Installs itself for its lifetime and records what the core asked of the
// desktop; file dialogs and questions answer from queues (empty queue =
// cancelled).
class CRecordingHooks final : public CScopedPlatformHooks {
public:
    void MessageBox(std::string_view text, std::string_view caption) override;
    std::string OpenFileDialog(std::string_view filter) override;
    std::string SaveFileDialog(std::string_view filter) override;
    SaveAnswer AskToSave(std::string_view text, std::string_view caption) override;
    void CloseMainWindow() override { ++closeMainWindowCalls; }

    std::vector<std::string> messages;
    std::vector<std::string> captions;
    std::vector<std::string> dialogFilters;
    std::deque<std::string> openAnswers;
    std::deque<std::string> saveAnswers;
    std::vector<std::string> questions;
    std::deque<SaveAnswer> askAnswers;
    int closeMainWindowCalls = 0;
};
