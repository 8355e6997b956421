// Drives a top-level window from another Windows program, as a user's clicks would:
// run under Wine by the end-to-end and the package tests.
//
// A window is named by its title (trailing blanks left out), a control by its caption.
//
// Usage: window_control.exe close TITLE
//            closes the window as its title bar's close button, its system menu's Close
//            and Alt+F4 do: the system command SC_CLOSE, which the window's default
//            handling turns into WM_CLOSE
//        window_control.exe press TITLE CAPTION...
//            clicks the first visible, enabled button of the window with one of the
//            captions (access-key ampersands left out), in the order given, and waits up
//            to 10 s for the window to show something else or to go (exit status 3 if not)
//        window_control.exe checked TITLE CAPTION
//            whether the window shows a ticked check box with the caption
//        window_control.exe list TITLE
//            prints the window's visible controls, class and caption, for a test's report
// Exit status 0 when done (or ticked), 1 when the window or the control is not there
// (or not ticked), 2 on wrong usage, 3 when a press changed nothing.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring Caption(HWND control)
{
    wchar_t text[256];
    const int length = GetWindowTextW(control, text, int(std::size(text)));
    std::wstring caption;
    for (int i = 0; i < length; ++i)
        if (text[i] != L'&')
            caption += text[i];
    return caption;
}

std::vector<HWND> VisibleControls(HWND window)
{
    std::vector<HWND> controls;
    EnumChildWindows(
        window,
        [](HWND control, LPARAM found) {
            if (IsWindowVisible(control))
                reinterpret_cast<std::vector<HWND> *>(found)->push_back(control);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    return controls;
}

// What the window shows: its visible controls' captions and whether each is enabled.
std::vector<std::wstring> Shown(HWND window)
{
    std::vector<std::wstring> shown;
    for (HWND control : VisibleControls(window))
        shown.push_back(Caption(control) + (IsWindowEnabled(control) ? L"" : L" (disabled)"));
    return shown;
}

bool IsButtonClass(HWND control)
{
    wchar_t name[32];
    return GetClassNameW(control, name, int(std::size(name))) > 0 && lstrcmpiW(name, L"Button") == 0;
}

// The visible top-level window with the title; trailing blanks do not count (an
// installer's pages add one).
HWND FindTopLevel(const wchar_t *title)
{
    struct Search {
        std::wstring title;
        HWND found = nullptr;
    } search{title};
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto *search = reinterpret_cast<Search *>(data);
            wchar_t text[256];
            std::wstring caption(text, size_t(GetWindowTextW(window, text, int(std::size(text)))));
            while (!caption.empty() && caption.back() == L' ')
                caption.pop_back();
            if (!IsWindowVisible(window) || caption != search->title)
                return TRUE;
            search->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

LONG_PTR ButtonKind(HWND control) { return GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK; }

bool IsCheckBox(HWND control)
{
    const LONG_PTR kind = ButtonKind(control);
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX;
}

}  // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3)
        return 2;
    const std::wstring command = argv[1];
    const HWND window = FindTopLevel(argv[2]);
    if (!window)
        return 1;
    if (command == L"close" && argc == 3)
        return PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    if (command == L"press" && argc > 3) {
        const std::vector<std::wstring> before = Shown(window);
        for (int wanted = 3; wanted < argc; ++wanted)
            for (HWND control : VisibleControls(window))
                if (IsButtonClass(control) && !IsCheckBox(control) && IsWindowEnabled(control) &&
                    Caption(control) == argv[wanted]) {
                    // Posted: a click may open a modal window, or a page that takes its
                    // time, before it returns. Done once the window shows something else.
                    PostMessageW(control, BM_CLICK, 0, 0);
                    for (int tries = 0; tries < 100; ++tries) {
                        if (!IsWindow(window) || Shown(window) != before)
                            return 0;
                        Sleep(100);
                    }
                    return 3;
                }
        return 1;
    }
    if (command == L"checked" && argc == 4) {
        for (HWND control : VisibleControls(window))
            if (IsButtonClass(control) && IsCheckBox(control) && Caption(control) == argv[3])
                return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 0 : 1;
        return 1;
    }
    if (command == L"list" && argc == 3) {
        for (HWND control : VisibleControls(window)) {
            wchar_t name[64];
            GetClassNameW(control, name, int(std::size(name)));
            wprintf(L"%ls \"%ls\"%ls\n", name, Caption(control).c_str(),
                    IsWindowEnabled(control) ? L"" : L" (disabled)");
        }
        return 0;
    }
    return 2;
}
