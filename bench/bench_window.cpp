// A channel commit as the user makes it, timed in the real main window: new text left
// in a field, the commit and refresh it runs, and the repaint of what changed. The
// baseline, timed in the same run, is one repaint of the whole window.
//
//   build/bench/huewright_bench_window [Google Benchmark flags]
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise: painting into the window's
// backing store, without the trip to a display.

#include "frm_main.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

frmMain *window = nullptr;

void Baseline_RepaintWindow(benchmark::State &state)
{
    for (auto _ : state)
        window->repaint();
}

// The background's blue, so that all ten preview labels change colour.
void CommitAndRepaint(benchmark::State &state)
{
    auto *field = window->findChild<QLineEdit *>("txtBGBlue");
    const QString texts[] = {QStringLiteral("12.5"), QStringLiteral("200")};
    int next = 0;
    for (auto _ : state) {
        field->setText(texts[next]);
        next ^= 1;
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &leave);
        QCoreApplication::processEvents();  // the repaint of the labels whose colours changed
    }
}

BENCHMARK(Baseline_RepaintWindow);
BENCHMARK(CommitAndRepaint);

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    frmMain main;
    main.show();
    QCoreApplication::processEvents();
    window = &main;
    return huewright::bench::RunWithRatios(argc, argv, "Baseline_RepaintWindow", "one repaint of the whole window");
}
