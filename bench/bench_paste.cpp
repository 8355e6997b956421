// A paste of a long text into a channel field, as the user makes it in the real main
// window: the text pasted with Ctrl+V, painted, and the field left with Tab, which
// commits "255" in its place; and the same into one and into two colour-name lists'
// own edit fields, which show their rows again on leaving. Timed against a baseline of the same run: copying the
// same text into a new string, the least that holding it costs. Beside the times, the
// resident memory in MiB before the paste, at its peak while the field holds the text
// and once the value is committed, and the text's own size in memory (UTF-16).
//
//   build/bench/huewright_bench_paste [Google Benchmark flags]
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. HUEWRIGHT_PASTE_MB sets the
// length of the text in millions of characters (10 unless told).

#include "frm_main.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

frmMain *window = nullptr;
QString text;

double ResidentMiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size())) / 1024.0;
    return 0;
}
// Starts the peak ("VmHWM") again from the present.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void Baseline_CopyText(benchmark::State &state)
{
    for (auto _ : state) {
        QString copy(text.constData(), text.size());
        benchmark::DoNotOptimize(copy.data());
    }
}

// Pastes the text into each of the fields with Ctrl+V, paints it and leaves the field
// with Tab; checks after each one that it shows what the commit left. The memory is
// measured around the whole of it.
template <typename Check>
void PasteAndLeave(benchmark::State &state, const std::vector<QLineEdit *> &fields, Check committed)
{
    double before = 0, holding = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        malloc_trim(0);
        before = ResidentMiB("VmRSS:");
        ResetPeak();
        state.ResumeTiming();

        for (QLineEdit *field : fields) {
            field->setFocus(Qt::TabFocusReason);
            field->selectAll();
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            field->repaint();
            QTest::keyClick(field, Qt::Key_Tab);
            QCoreApplication::processEvents();
        }

        state.PauseTiming();
        holding = ResidentMiB("VmHWM:");
        malloc_trim(0);
        after = ResidentMiB("VmRSS:");
        for (QLineEdit *field : fields)
            if (!committed(field))
                state.SkipWithError("a field does not show what its commit left");
        state.ResumeTiming();
    }
    state.counters["before_MiB"] = before;
    state.counters["peak_MiB"] = holding;
    state.counters["after_MiB"] = after;
    state.counters["text_MiB"] = double(text.size()) * 2 / (1024 * 1024);
}

// Zeros and then 300: the value read from its end is 255 after the commit.
void PasteAndCommit(benchmark::State &state)
{
    PasteAndLeave(state, {window->findChild<QLineEdit *>("txtBGRed")},
                  [](const QLineEdit *field) { return field->text() == QLatin1String("255"); });
}

// The same text into the first one or two colour-name lists' own edit fields: it names
// no colour, and each list shows its row again, "Default Colour(s)".
void PasteIntoLists(benchmark::State &state)
{
    std::vector<QLineEdit *> fields;
    for (const char *name : {"NSCOLORSCombo", "NSTEXTCOLORSCombo"})
        if (qsizetype(fields.size()) < state.range(0))
            fields.push_back(window->findChild<QComboBox *>(name)->lineEdit());
    PasteAndLeave(state, fields, [](const QLineEdit *field) { return field->text().startsWith("Default Colour"); });
}

BENCHMARK(Baseline_CopyText);
BENCHMARK(PasteAndCommit)->Iterations(1);
BENCHMARK(PasteIntoLists)->Arg(1)->Arg(2)->Iterations(1);

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const qsizetype millions =
        qEnvironmentVariableIsSet("HUEWRIGHT_PASTE_MB") ? qEnvironmentVariableIntValue("HUEWRIGHT_PASTE_MB") : 10;
    text = QString(millions * 1000 * 1000 - 3, QLatin1Char('0')) + QStringLiteral("300");
    QGuiApplication::clipboard()->setText(text);
    frmMain main;
    main.show();
    QCoreApplication::processEvents();
    window = &main;
    return huewright::bench::RunWithRatios(argc, argv, "Baseline_CopyText", "copying the pasted text");
}
