/*
 * Scans the raw command line, builds the whole reply as one string, hands it to ShowInformation
 * and turns the result into the exit status. Without a match nothing has been written and argv is
 * unchanged, so start-up goes on.
 */
#include "information_options.h"

#include "information_output.h"
#include "program_version.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace huewright {

namespace {

// The options one to a line, two spaces in; the man page's OPTIONS lists the same.
// -display is X11's, which Qt on Windows does not take.
std::string HelpText()
{
#ifdef _WIN32
    constexpr std::string_view kQtOptions = "such as -platform NAME";
#else
    // Completes the help's last sentence, which adds the full stop, so neither variant ends in
    // one.
    constexpr std::string_view kQtOptions = "such as -display DISPLAY\nand -platform NAME";
#endif
    // The string_view is copied into a std::string because operator+ does not join the two types.
    return std::string("Usage: huewright [Qt options]\n"
                       "       huewright --help | --version\n"
                       "Opens the Huewright window, in which the five colours of an HTML body tag are\n"
                       "chosen and the finished tag is copied to the clipboard.\n"
                       "\n"
                       "  --help       show this help and exit\n"
                       "  --version    show the version and exit\n"
                       "\n"
                       "These two only inform; the program has no settings. Every other argument goes\n"
                       "to Qt, which takes the options of every Qt program, ") +
           std::string(kQtOptions) + ".\n\nHome page: " + kProjectHome + "\nReport problems at " + kIssuesUrl + "\n";
}

std::string VersionText()
{
    return std::string("Huewright ") + kApplicationVersion + "\nCopyright (c) " + kCopyright +
           "\nMIT licence: free to use, copy, change and share, without warranty.\n";
}

// Leaves through std::exit, so the locals of main are not destroyed; a failed write is reported on
// stderr instead.
[[noreturn]] void Answer(const std::string &text)
{
    const bool shown = ShowInformation(text);
    if (!shown)
        std::fputs("huewright: cannot write to standard output\n", stderr);
    std::exit(shown ? EXIT_SUCCESS : EXIT_FAILURE);
}

}  // namespace

void AnswerInformationOptions(int argc, char *argv[])
{
    // Starts past the program's name. Only whole arguments match, and Answer never returns, so
    // "--version --help" prints just the version.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help")
            Answer(HelpText());
        if (argument == "--version")
            Answer(VersionText());
    }
}

}  // namespace huewright
