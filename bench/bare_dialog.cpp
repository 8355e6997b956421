// The baseline of the start-up benchmark: the least a Qt Widgets program does to put
// a dialog on the screen. It is built in the same tree, with the same compiler, flags
// and Qt as the program, so the two start-up figures differ by the program's own work.
//
// Built a second time with HUEWRIGHT_WITH_LABEL, the dialog shows one line of text: a
// bare dialog draws none, so it never starts the font machinery (fontconfig, FreeType,
// HarfBuzz) that any window with text pays for.
//
// With HUEWRIGHT_START_UP_MARKS set it writes the marks of its phases as the program
// does (main, application, window built, shown), so that the benchmark can set the two
// side by side phase by phase.

#include <QApplication>
#include <QDialog>
#ifdef HUEWRIGHT_WITH_LABEL
#include <QLabel>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char *argv[])
{
    const double atMain = NowMs();
    QApplication application(argc, argv);
    const double atApplication = NowMs();
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
#ifdef HUEWRIGHT_WITH_LABEL
    QLabel label(QStringLiteral("Bare dialog"), &dialog);
#endif
    const double atBuilt = NowMs();
    dialog.show();
    if (std::getenv("HUEWRIGHT_START_UP_MARKS") != nullptr)
        std::fprintf(stderr,
                     "huewright: start-up marks (ms, steady clock): main %.3f, application %.3f, window built %.3f, "
                     "shown %.3f\n",
                     atMain, atApplication, atBuilt, NowMs());
    return application.exec();
}
