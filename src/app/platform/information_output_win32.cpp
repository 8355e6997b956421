#include "information_output.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace huewright {

namespace {

bool Write(std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 &&
           !std::ferror(stdout);
}

// Whether standard output was handed in: a file or a pipe it was redirected to, or the
// console of a parent that shares its own with the programs it starts.
bool HasStandardOutput()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return output != nullptr && output != INVALID_HANDLE_VALUE && GetFileType(output) != FILE_TYPE_UNKNOWN;
}

std::wstring Wide(std::string_view text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

// Writes the text into the console the program is attached to, each line ended as the
// console ends one; false where there is none.
bool WriteToConsole(std::string_view text)
{
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return false;
    std::wstring lines;
    for (const wchar_t character : Wide(text))
        lines += character == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, character);
    bool written = true;
    for (size_t done = 0; written && done < lines.size();) {
        DWORD count = 0;
        written = WriteConsoleW(console, lines.data() + done, DWORD(lines.size() - done), &count, nullptr) && count > 0;
        done += count;
    }
    CloseHandle(console);
    return written;
}

bool ShowInMessageBox(std::string_view text)
{
    while (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    return MessageBoxW(nullptr, Wide(text).c_str(), L"Huewright", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND) != 0;
}

}  // namespace

bool ShowInformation(std::string_view text)
{
    if (HasStandardOutput())
        return Write(text);
    // The console of the program that started this one. AttachConsole fails where there
    // is none, and also where the program has a console already (Wine gives one to a
    // program with windows that a console program starts): "CONOUT$" is that one then.
    AttachConsole(ATTACH_PARENT_PROCESS);
    if (WriteToConsole(text))
        return true;
    return ShowInMessageBox(text);
}

}  // namespace huewright
