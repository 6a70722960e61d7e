/*
 * Holds the process-wide pointer to the current desktop hooks, with a console set as the fallback,
 * so PlatformHooks has an object to return from the start. Scoped hooks save the pointer and put
 * it back, so nested ones must end in reverse order.
 */
#include "platform/Platform.h"

#include <cstdio>

namespace {

class CConsoleHooks final : public CPlatformHooks {
public:
    void MessageBox(std::string_view text, std::string_view caption) override {
        const std::string_view title = caption.empty() ? std::string_view(kAppTitle) : caption;
        // A string_view need not end in a zero byte, so each length is passed as the precision.
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                     static_cast<int>(text.size()), text.data());
    }
    std::string OpenFileDialog(std::string_view) override { return {}; }
    std::string SaveFileDialog(std::string_view) override { return {}; }
    // Nobody to ask: nothing is dropped.
    SaveAnswer AskToSave(std::string_view, std::string_view) override { return SaveAnswer::Cancel; }
    void CloseMainWindow() override {}
};

CConsoleHooks g_consoleHooks;
CPlatformHooks* g_hooks = &g_consoleHooks;

}  // namespace

void SetPlatformHooks(CPlatformHooks* hooks) {
    g_hooks = hooks ? hooks : &g_consoleHooks;
}

CPlatformHooks& PlatformHooks() {
    return *g_hooks;
}

CScopedPlatformHooks::CScopedPlatformHooks() : m_previous(g_hooks) {
    g_hooks = this;
}

CScopedPlatformHooks::~CScopedPlatformHooks() {
    g_hooks = m_previous;
}
