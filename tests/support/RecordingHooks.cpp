/*
 * Logs each request and answers dialogs and questions from queues filled beforehand, oldest first.
 * The request is logged before its queue is looked at, so one without an answer still shows.
 */
#include "support/RecordingHooks.h"

void CRecordingHooks::MessageBox(std::string_view text, std::string_view caption) {
    // Both lists grow together, so an index names the same box in each.
    messages.emplace_back(text);
    captions.emplace_back(caption);
}

namespace {
std::string Pop(std::deque<std::string>& answers) {
    if (answers.empty()) {
        return {};
    }
    // Copied first, because pop_front destroys the element front refers to.
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
}
}  // namespace

std::string CRecordingHooks::OpenFileDialog(std::string_view filter) {
    dialogFilters.emplace_back(filter);
    return Pop(openAnswers);
}

std::string CRecordingHooks::SaveFileDialog(std::string_view filter) {
    dialogFilters.emplace_back(filter);
    return Pop(saveAnswers);
}

CPlatformHooks::SaveAnswer CRecordingHooks::AskToSave(std::string_view text,
                                                      std::string_view /*caption*/) {
    questions.emplace_back(text);
    if (askAnswers.empty()) {
        return SaveAnswer::Cancel;
    }
    const SaveAnswer answer = askAnswers.front();
    askAnswers.pop_front();
    return answer;
}
