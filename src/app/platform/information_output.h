#pragma once

// Where the answers of --help and --version go.

#include <string_view>

namespace huewright {

// Shows the text to whoever started the program, and returns whether it could. Where
// standard output leads somewhere (a terminal, a file, a pipe) the text goes there. On
// Windows a program with windows is handed no standard output by the console it is
// started from: it writes into the console of the program that started it (cmd.exe,
// PowerShell) where there is one, and shows the text in a message box where there is none.
bool ShowInformation(std::string_view text);

}  // namespace huewright
