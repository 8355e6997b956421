#pragma once

// The two arguments that only inform: --help and --version. Each is answered on
// standard output (on Windows, also in the console the program was started from, or in
// a message box) before anything of Qt starts, so neither needs a display, and the
// program then ends; they change nothing about how the program runs. Every other
// argument is left to Qt.

namespace huewright {

// Where an argument is "--help" or "--version", prints the answer to the first of them
// and ends the program: status 0, or 1 when standard output could not be written.
// Returns when there is neither.
void AnswerInformationOptions(int argc, char *argv[]);

}  // namespace huewright
