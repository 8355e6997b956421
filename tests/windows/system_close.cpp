// Closes a top-level window as its title bar's close button, its system menu's Close
// and Alt+F4 do: the system command SC_CLOSE, which the window's default handling
// turns into WM_CLOSE. Run under Wine by the end-to-end test.
//
// Usage: system_close.exe TITLE   exit status 0 once asked, 1 when no window has the
//                                 title, 2 on wrong usage, 3 when the message was refused

#include <windows.h>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2)
        return 2;
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window)
        return 1;
    return PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 3;
}
