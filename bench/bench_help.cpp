// Help to the pop-up on the screen, in the real main window: Shift+F1 and a click on the
// link row's swatch or on the preview, the topic with its live facts, and the pop-up
// shown and painted. The baseline, timed in the same run, is one repaint of the whole
// window. Run one topic at a time, each in a process of its own:
//
//   build/bench/huewright_bench_help --benchmark_filter='Baseline|LinkRowTopic'
//   build/bench/huewright_bench_help --benchmark_filter='Baseline|PreviewTopic$'
//   build/bench/huewright_bench_help --benchmark_filter='Baseline|PreviewTopicAtOnce'
//
// Before each round, untimed, the background changes, to one of a set of colours in
// which every pair fails, so that every fact that can be worked out is, and none was
// worked out before. Between Shift+F1 and the click the clock stops for 20 ms, far less
// than a hand takes to reach the control; the AtOnce row clicks at once instead. Runs
// offscreen unless QT_QPA_PLATFORM says otherwise.

#include "frm_main.h"
#include "help_popup.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QWhatsThis>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <thread>

namespace {

frmMain *window = nullptr;

void Baseline_RepaintWindow(benchmark::State &state)
{
    for (auto _ : state)
        window->repaint();
}

// Waits for the pop-up to be on the screen and painted, then closes it and gives the
// main window back its activation, untimed, as the user's next key finds it.
bool AwaitAndClosePopup(benchmark::State &state)
{
    QElapsedTimer waited;
    waited.start();
    while (huewright::test::HelpPopup() == nullptr) {
        QCoreApplication::processEvents();
        if (waited.elapsed() > 2000) {
            state.SkipWithError("no pop-up within 2 s");
            return false;
        }
    }
    QWidget *popup = huewright::test::HelpPopup();
    popup->repaint();
    state.PauseTiming();
    popup->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->activateWindow();
    while (QApplication::activeWindow() != window)
        QCoreApplication::processEvents();
    state.ResumeTiming();
    return true;
}

void Commit(const char *attribute, const std::array<int, 3> &colour);

// Shift+F1, then a click on the control: its topic pops up. The topics with live facts
// belong to controls that take no focus (the attribute labels and swatches, the
// preview), so this is how they are reached.
void HelpOnClick(benchmark::State &state, const char *controlName, bool handsPause)
{
    auto *field = window->findChild<QLineEdit *>("txtLINKRed");
    auto *control = window->findChild<QWidget *>(controlName);
    const QPoint where = control->mapTo(window, control->rect().center());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Commit("BG", {246 - round++ % 64, 120, 209});
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QTest::keyClick(field, Qt::Key_F1, Qt::ShiftModifier);
        if (handsPause) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            state.ResumeTiming();
        }
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, where);
        if (!AwaitAndClosePopup(state))
            break;
    }
}

void LinkRowTopic(benchmark::State &state) { HelpOnClick(state, "lblLINK1", true); }
void PreviewTopic(benchmark::State &state) { HelpOnClick(state, "lblExampleLink", true); }
void PreviewTopicAtOnce(benchmark::State &state) { HelpOnClick(state, "lblExampleLink", false); }

BENCHMARK(Baseline_RepaintWindow);
// A fixed count of rounds: the pauses and commits, untimed, would stretch a round that
// the library sizes by timed time to minutes.
constexpr int kRounds = 40;
BENCHMARK(LinkRowTopic)->Iterations(kRounds);
BENCHMARK(PreviewTopic)->Iterations(kRounds);
BENCHMARK(PreviewTopicAtOnce)->Iterations(kRounds);

// Commits a colour through the fields, as the user does.
void Commit(const char *attribute, const std::array<int, 3> &colour)
{
    const std::array<const char *, 3> channels{"Red", "Green", "Blue"};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        auto *field = window->findChild<QLineEdit *>(QString("txt%1%2").arg(attribute, channels[i]));
        field->setText(QString::number(colour[i]));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &leave);
    }
}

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
    Commit("BG", {246, 120, 209});
    Commit("TEXT", {214, 144, 112});
    Commit("LINK", {5, 113, 167});
    Commit("ALINK", {130, 22, 132});
    Commit("VLINK", {124, 84, 124});
    QCoreApplication::processEvents();
    return huewright::bench::RunWithRatios(argc, argv, "Baseline_RepaintWindow", "one repaint of the whole window");
}
