// The man page against the program: the examples of its VALUES table are what a field
// takes, and the Alt keys of its KEYS section are exactly the access keys of the main
// window. Both are read from the page as CMake wrote it, so a change to either side
// that the other does not follow fails here.

#include "colour/body_colours.h"
#include "colour/channel_text.h"
#include "frm_main.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace huewright;

namespace {

QStringList ManPage()
{
    QFile file(QStringLiteral(HUEWRIGHT_MAN_PAGE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", HUEWRIGHT_MAN_PAGE);
    return QString::fromUtf8(file.readAll()).split('\n');
}

// The lines of one section, from its .SH line to the next.
QStringList Section(const QString &name)
{
    const QStringList page = ManPage();
    const qsizetype start = page.indexOf(".SH " + name);
    if (start < 0)
        qFatal("the man page has no %s section", qPrintable(name));
    QStringList lines;
    for (qsizetype i = start + 1; i < page.size() && !page[i].startsWith(".SH "); ++i)
        lines.append(page[i]);
    return lines;
}

// roff's escapes in a table cell, as the reader sees them.
QString Plain(QString cell) { return cell.replace("\\-", "-").trimmed(); }

}  // namespace

class TestManual : public QObject {
    Q_OBJECT
private slots:
    void valueExamples_data();
    void valueExamples();
    void altKeysAreTheAccessKeys();
};

// VALUES: "For example, from a field that held 64:" and a table of typed and taken values.
void TestManual::valueExamples_data()
{
    const QStringList values = Section("VALUES");
    const QRegularExpression held(QStringLiteral("from a field that held (\\d+)"));
    QString before;
    for (const QString &line : values)
        if (const auto match = held.match(line); match.hasMatch())
            before = match.captured(1);
    QVERIFY2(!before.isEmpty(), "VALUES does not say what the field held before the examples");

    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("taken");
    const qsizetype table = values.indexOf(".TS");
    QVERIFY2(table >= 0, "VALUES has no table of examples");
    // .TS, the format line, the heading, then a row per example up to .TE.
    int rows = 0;
    for (qsizetype i = table + 3; i < values.size() && values[i] != ".TE"; ++i, ++rows) {
        const QStringList cells = values[i].split('\t');
        QVERIFY2(cells.size() == 2, qPrintable("not two cells: " + values[i]));
        const QString typed = Plain(cells[0]) == "(empty)" ? QString() : Plain(cells[0]);
        bool whole = false;
        const int taken = Plain(cells[1]).toInt(&whole);
        QVERIFY2(whole, qPrintable("not a whole number: " + cells[1]));
        QTest::addRow("%s", qPrintable(Plain(cells[0]))) << before << typed << taken;
    }
    QVERIFY2(rows > 0, "the table of examples is empty");
}

void TestManual::valueExamples()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(int, taken);
    BodyColours colours;
    colours.SetDefaults();
    colours.CommitChannel(BodyAttribute::BGCOLOR, ColourChannel::Red, before.toStdString());
    colours.CommitChannel(BodyAttribute::BGCOLOR, ColourChannel::Red, typed.toStdString());
    QCOMPARE(HexPairValue(colours.state(BodyAttribute::BGCOLOR).hexPair(ColourChannel::Red)), taken);
}

// KEYS lists ".B Alt+C" and so on; the window's buttons and menu carry "&Copy Code" and so on.
void TestManual::altKeysAreTheAccessKeys()
{
    QSet<QString> documented;
    const QRegularExpression alt(QStringLiteral("^\\.B (Alt\\+\\S+)$"));
    for (const QString &line : Section("KEYS"))
        if (const auto match = alt.match(line); match.hasMatch())
            documented.insert(match.captured(1));

    frmMain window;
    QSet<QString> accessKeys;
    auto add = [&accessKeys](const QString &caption) {
        if (const QKeySequence key = QKeySequence::mnemonic(caption); !key.isEmpty())
            accessKeys.insert(key.toString(QKeySequence::PortableText));
    };
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        add(button->text());
    for (const QMenuBar *menuBar : window.findChildren<QMenuBar *>())
        for (const QAction *action : menuBar->actions())
            add(action->text());
    QVERIFY2(!accessKeys.isEmpty(), "the main window has no access keys");
    QStringList inPage = documented.values(), inWindow = accessKeys.values();
    inPage.sort();
    inWindow.sort();
    QCOMPARE(inPage, inWindow);
}

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
