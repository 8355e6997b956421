// The About window opened, painted and closed again and again, as a user opens it from
// the main window: the resident memory after 1, 100, 200 ... openings, each as a ratio
// to the memory after the first opening of the same run, and what each opening after
// the first added on average.
//
//   build/bench/huewright_bench_about_memory [OPENINGS]   (default 500)
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. It passes or fails nothing.

#include "frm_about.h"
#include "frm_main.h"
#include "start_up_style.h"

#include <QApplication>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// Resident memory in KiB, after handing freed heap back to the system, so that only
// what is still held counts.
long ResidentKiB()
{
    malloc_trim(0);
    long size = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One opening: built, shown and painted, then closed and discarded.
void OpenAbout(QWidget *main)
{
    frmAbout about(main);
    about.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    about.close();
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    huewright::UseProgramStyle();
    const int openings = argc > 1 ? std::atoi(argv[1]) : 500;
    if (openings < 1) {
        std::fprintf(stderr, "usage: %s [OPENINGS]\n", argv[0]);
        return 2;
    }
    frmMain main;
    main.show();
    QCoreApplication::processEvents();

    OpenAbout(&main);
    const long first = ResidentKiB();
    std::printf("resident memory after the About window's openings, as a ratio to after the first\n");
    std::printf("  %6s %10s %8s\n", "opened", "KiB", "ratio");
    std::printf("  %6d %10ld %8.3f\n", 1, first, 1.0);
    long last = first;
    for (int opened = 2; opened <= openings; ++opened) {
        OpenAbout(&main);
        if (opened % 100 == 0 || opened == openings) {
            last = ResidentKiB();
            std::printf("  %6d %10ld %8.3f\n", opened, last, double(last) / double(first));
        }
    }
    if (openings > 1)
        std::printf("each opening after the first added %.2f KiB on average (%+ld KiB in all)\n",
                    double(last - first) / (openings - 1), last - first);
    return 0;
}
