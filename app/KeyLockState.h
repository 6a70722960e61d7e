#pragma once

// The keyboard's lock lights as the display server reports them; all off
// where it cannot tell (no X11 connection).
struct KeyLocks {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

KeyLocks ReadKeyLocks();
