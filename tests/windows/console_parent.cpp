// Starts a program as cmd.exe starts a program with windows, or as a program without a
// console does: run under Wine by the test of --help and --version.
//
// Usage: console_parent.exe console OUTPUT PROGRAM [ARGUMENT...]
//            makes a console of its own, starts the program with no standard handles
//            handed to it, waits for it to end, and writes the text the console then
//            shows to the file OUTPUT (UTF-8, a line per row, trailing blanks left out)
//        console_parent.exe none PROGRAM [ARGUMENT...]
//            starts the program with neither a console nor standard handles and waits
//            for it to end
// Exit status: the program's, 124 when it had not ended within 60 s (it is then ended),
// 125 on wrong usage or when the program or the console could not be had.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kWaitMilliseconds = 60'000;
constexpr int kTimedOut = 124;
constexpr int kCannot = 125;

// A command line of the arguments, each in quotes (the tests' arguments hold no quotes).
std::wstring CommandLine(int first, int argc, wchar_t **argv)
{
    std::wstring line;
    for (int i = first; i < argc; ++i)
        line += (i > first ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    return line;
}

// Runs the program with no standard handles and waits for its end.
int Run(int first, int argc, wchar_t **argv)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION process{};
    std::wstring line = CommandLine(first, argc, argv);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return kCannot;
    CloseHandle(process.hThread);
    DWORD status = kCannot;
    if (WaitForSingleObject(process.hProcess, kWaitMilliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, kTimedOut);
        status = kTimedOut;
    } else if (!GetExitCodeProcess(process.hProcess, &status)) {
        status = kCannot;
    }
    CloseHandle(process.hProcess);
    return int(status);
}

// The console's rows from the top to the cursor's, as text.
std::wstring ConsoleText()
{
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    std::wstring text;
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info))
        return text;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(size_t(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console, line.data(), DWORD(line.size()), COORD{0, row}, &read);
        line.resize(read);
        while (!line.empty() && line.back() == L' ')
            line.pop_back();
        text += line + L"\n";
    }
    CloseHandle(console);
    return text;
}

bool WriteUtf8(const wchar_t *path, const std::wstring &text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), length, nullptr, nullptr);
    FILE *file = _wfopen(path, L"wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int wmain(int argc, wchar_t **argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    FreeConsole();
    if (mode == L"console" && argc > 3) {
        if (!AllocConsole())
            return kCannot;
        const int status = Run(3, argc, argv);
        return WriteUtf8(argv[2], ConsoleText()) ? status : kCannot;
    }
    if (mode == L"none" && argc > 2)
        return Run(2, argc, argv);
    return kCannot;
}
