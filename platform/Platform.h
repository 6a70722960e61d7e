#pragma once

#include <string>
#include <string_view>

// What the core asks of the desktop: modal message boxes, file dialogs and
// closing the main window. The window layer installs a Qt implementation;
// without one, messages go to standard error and dialogs are cancelled, so
// tools and tests run without a display.
class CPlatformHooks {
public:
    virtual ~CPlatformHooks() = default;

    // A modal box with one OK button; returns when it is closed. An empty
    // caption means the application title.
    virtual void MessageBox(std::string_view text, std::string_view caption) = 0;

    // Modal file dialogs; an empty result means the user cancelled. The
    // filter uses the "Name|*.A;*.B|Other|*.*||" form.
    virtual std::string OpenFileDialog(std::string_view filter) = 0;
    virtual std::string SaveFileDialog(std::string_view filter) = 0;

    // A modal question before something unsaved is dropped, with Save,
    // Discard and Cancel buttons; closing the box cancels.
    enum class SaveAnswer { Save, Discard, Cancel };
    virtual SaveAnswer AskToSave(std::string_view text, std::string_view caption) = 0;

    // After a fatal error: the application ends when control returns to the
    // event loop.
    virtual void CloseMainWindow() = 0;
};

inline constexpr const char* kAppTitle = "Duvo";

// Hooks installed for the lifetime of the object, over whatever hooks were
// installed before, which come back when it ends. Unless a derived class says
// otherwise, dialogs and questions are cancelled and closing the main window
// does nothing.
class CScopedPlatformHooks : public CPlatformHooks {
public:
    CScopedPlatformHooks();
    ~CScopedPlatformHooks() override;
    CScopedPlatformHooks(const CScopedPlatformHooks&) = delete;
    CScopedPlatformHooks& operator=(const CScopedPlatformHooks&) = delete;

    std::string OpenFileDialog(std::string_view) override { return {}; }
    std::string SaveFileDialog(std::string_view) override { return {}; }
    SaveAnswer AskToSave(std::string_view, std::string_view) override { return SaveAnswer::Cancel; }
    void CloseMainWindow() override {}

private:
    CPlatformHooks* m_previous;
};

// Installs hooks (not owned); nullptr restores the console defaults.
void SetPlatformHooks(CPlatformHooks* hooks);
CPlatformHooks& PlatformHooks();

// The framework's plain message box: OK button, application title as caption.
inline void ShowMessage(std::string_view text) {
    PlatformHooks().MessageBox(text, {});
}
