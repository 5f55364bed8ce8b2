#pragma once
// The wait cursor for the life of the object, as the class library's
// CWaitCursor shows it; nothing when the program has no GUI application.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();

    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown = false;
};
