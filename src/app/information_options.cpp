/*
 * Compares the arguments in order and passes the printer for the first match to Answer, which
 * prints, checks the output and exits, so the caller regains control only when nothing matched.
 */
#include "information_options.h"

#include "program_version.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace huewright {

namespace {

// The options one to a line, two spaces in; the man page's OPTIONS lists the same.
void PrintHelp()
{
    std::printf("Usage: huewright [Qt options]\n"
                "       huewright --help | --version\n"
                "Opens the Huewright window, in which the five colours of an HTML body tag are\n"
                "chosen and the finished tag is copied to the clipboard.\n"
                "\n"
                "  --help       show this help and exit\n"
                "  --version    show the version and exit\n"
                "\n"
                "These two only inform; the program has no settings. Every other argument goes\n"
                "to Qt, which takes the options of every Qt program, such as -display DISPLAY\n"
                "and -platform NAME.\n"
                "\n"
                "Home page: %s\n"
                "Report problems at %s\n",
                kProjectHome, kIssuesUrl);
}

void PrintVersion()
{
    std::printf("Huewright %s\n"
                "Copyright (c) %s\n"
                "MIT licence: free to use, copy, change and share, without warranty.\n",
                kApplicationVersion, kCopyright);
}

[[noreturn]] void Answer(void (*print)())
{
    print();
    // printf may only fill a buffer, so a full disk can first show at the flush; ferror also
    // catches a write that failed earlier, while printing.
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written)
        std::fputs("huewright: cannot write to standard output\n", stderr);
    // std::exit destroys no local objects of the calling functions; main calls in here before it
    // creates any.
    std::exit(written ? EXIT_SUCCESS : EXIT_FAILURE);
}

}  // namespace

void AnswerInformationOptions(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The whole argument must match: "--help=x" is passed over, while "-platform --help" still
        // prints the help.
        if (argument == "--help")
            Answer(PrintHelp);
        if (argument == "--version")
            Answer(PrintVersion);
    }
}

}  // namespace huewright
