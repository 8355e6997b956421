// Which of Qt's messages are said, and when a count of those held back is said, over
// a stream of messages at given times. Each message of a row is "milliseconds|type|
// category|text" (type: w a warning, c critical, f fatal) or "end" (the program ends);
// each line said is "type|category|text".

#include "repeated_messages.h"

#include <QStringList>
#include <QTest>

namespace {

using huewright::MessageRepeats;

// Any letter other than f and c yields a warning, so an unknown letter in a row is heard as w
// instead of failing the test.
QtMsgType TypeOf(const QString &letter)
{
    return letter == QLatin1String("f") ? QtFatalMsg : letter == QLatin1String("c") ? QtCriticalMsg : QtWarningMsg;
}

// The way back from TypeOf for its three letters; any other Qt type, such as debug or info, would
// also come out as w.
QString LetterOf(QtMsgType type)
{
    return type == QtFatalMsg ? QStringLiteral("f") : type == QtCriticalMsg ? QStringLiteral("c") : QStringLiteral("w");
}

// Sixteen kinds of their own, which push out any kind heard before them.
QStringList SixteenOthers(int milliseconds)
{
    QStringList messages;
    // The letters run from a to p. They have to be letters, since texts that differ only in a
    // number count as one kind.
    for (char letter = 'a'; letter < 'a' + 16; ++letter)
        messages << QStringLiteral("%1|w|qt.other|other %2").arg(milliseconds).arg(QLatin1Char(letter));
    return messages;
}

}  // namespace

class TestRepeatedMessages : public QObject {
    Q_OBJECT
private slots:
    void said_data();
    void said();
};

void TestRepeatedMessages::said_data()
{
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QStringList>("said");

    const QString atom = QStringLiteral("w|qt.qpa.xcb|atomName: bad atom %1");
    QStringList flood;
    // All at 0 ms, so no second ever passes: the first is said and the other 59999 are held until
    // "end".
    for (int n = 0; n < 60000; ++n)
        flood << QStringLiteral("0|") + atom.arg(520093696 + n);
    QTest::newRow("a flood of one warning: the first whole, a count at the end")
        << (flood << QStringLiteral("end"))
        << QStringList{atom.arg(520093696), atom.arg(QStringLiteral("520093696 (and 59999 more like it)"))};
    QTest::newRow("distinct messages: each said whole")
        << QStringList{"0|w|qt.a|no such file", "0|w|qt.a|no such file 2", "0|w|qt.a|no such folder", "end"}
        << QStringList{"w|qt.a|no such file", "w|qt.a|no such file 2", "w|qt.a|no such folder"};
    QTest::newRow("the same text in another category or of another type: another kind")
        << QStringList{"0|w|qt.a|gone", "0|w|qt.b|gone", "0|c|qt.a|gone", "0|w|default|gone", "end"}
        << QStringList{"w|qt.a|gone", "w|qt.b|gone", "c|qt.a|gone", "w|default|gone"};
    // Both 0x and 0X start a number, so the second message joins the first one's count. In x1f the
    // leading 0 is absent, which makes it a kind of its own.
    QTest::newRow("numbers in hexadecimal are numbers too, letters are not")
        << QStringList{"0|w|qt.a|window 0x7f3c00a1 lost", "0|w|qt.a|window 0X1F lost", "0|w|qt.a|window x1f lost",
                       "end"}
        << QStringList{"w|qt.a|window 0x7f3c00a1 lost", "w|qt.a|window x1f lost",
                       "w|qt.a|window 0x7f3c00a1 lost (and 1 more like it)"};
    // Step 4 comes exactly 1000 ms after step 1 and completes the count of steps 2 to 4. Step 6 is
    // 999 ms after that count and still waits; steps 5 to 7 make the second count, which leaves
    // nothing for "end".
    QTest::newRow("a kind that keeps coming: its count at most once a second")
        << QStringList{"0|w|qt.a|step 1",    "400|w|qt.a|step 2",  "999|w|qt.a|step 3",  "1000|w|qt.a|step 4",
                       "1500|w|qt.a|step 5", "1999|w|qt.a|step 6", "2100|w|qt.a|step 7", "end"}
        << QStringList{"w|qt.a|step 1", "w|qt.a|step 1 (and 3 more like it)", "w|qt.a|step 1 (and 3 more like it)"};
    // At 1000 ms nothing is held back, so late 2 is said whole and becomes the text that later
    // counts quote. Late 4 is not said whole despite the long pause, because late 3 is still held:
    // the two are counted together.
    QTest::newRow("after a quiet second with nothing held back: said whole again")
        << QStringList{"0|w|qt.a|late 1", "1000|w|qt.a|late 2", "1200|w|qt.a|late 3", "5000|w|qt.a|late 4", "end"}
        << QStringList{"w|qt.a|late 1", "w|qt.a|late 2", "w|qt.a|late 2 (and 2 more like it)"};
    QTest::newRow("two kinds in turn: each counted, the one heard longest ago first")
        << QStringList{"0|w|qt.a|a 1", "0|w|qt.b|b 1", "0|w|qt.a|a 2", "0|w|qt.b|b 2",
                       "0|w|qt.a|a 3", "0|w|qt.b|b 3", "end"}
        << QStringList{"w|qt.a|a 1", "w|qt.b|b 1", "w|qt.a|a 1 (and 2 more like it)",
                       "w|qt.b|b 1 (and 2 more like it)"};
    QStringList pushedOut = QStringList{"0|w|qt.a|held 1", "0|w|qt.a|held 2"} + SixteenOthers(0);
    pushedOut << "0|w|qt.a|held 3"
              << "end";
    QStringList saidBeforeOthers{"w|qt.a|held 1"};
    for (const QString &other : SixteenOthers(0)) {
        // The held kind and the others a to o make sixteen kinds; p is one too many, so the held
        // count comes out just before p is said.
        if (other.endsWith(QLatin1String("other p")))
            saidBeforeOthers << "w|qt.a|held 1 (and 1 more like it)";
        // Drops the leading milliseconds, which the lines said do not carry.
        saidBeforeOthers << other.section(QLatin1Char('|'), 1);
    }
    saidBeforeOthers << "w|qt.a|held 3";
    QTest::newRow("a kind pushed out by sixteen others: its count said, then it is new again")
        << pushedOut << saidBeforeOthers;
    // There is no "end" here: the fatal message itself brings out the counts. Bad 3 is then said
    // whole, which shows that the kinds heard earlier are forgotten.
    QTest::newRow("a fatal message: the counts first, then it")
        << QStringList{"0|w|qt.a|bad 1", "0|w|qt.a|bad 2", "0|f|default|the end", "0|w|qt.a|bad 3"}
        << QStringList{"w|qt.a|bad 1", "w|qt.a|bad 1 (and 1 more like it)", "f|default|the end", "w|qt.a|bad 3"};
    const QString longText(5000, QLatin1Char('x'));
    QTest::newRow("a long text: its count with the first 1024 characters")
        << QStringList{"0|w|qt.a|" + longText + "1", "0|w|qt.a|" + longText + "2", "end"}
        << QStringList{"w|qt.a|" + longText + "1", "w|qt.a|" + longText.left(1024) + "... (and 1 more like it)"};
}

void TestRepeatedMessages::said()
{
    QFETCH(QStringList, heard);
    QFETCH(QStringList, said);

    // A new object for each row, so no kind or count carries over from the row before.
    MessageRepeats repeats;
    // Times are handed to Hear as offsets from this fixed point, so seconds pass in a row without
    // any waiting.
    const MessageRepeats::Clock::time_point start{};
    QStringList lines;
    for (const QString &message : heard) {
        std::vector<MessageRepeats::Message> out;
        if (message == QLatin1String("end")) {
            out = repeats.End();
        } else {
            const QStringList parts = message.split(QLatin1Char('|'));
            // Joining the remaining parts puts back any '|' that belongs to the text itself.
            out = repeats.Hear({TypeOf(parts[1]), parts[2].toStdString(), parts.mid(3).join('|').toStdString()},
                               start + std::chrono::milliseconds(parts[0].toInt()));
        }
        for (const MessageRepeats::Message &line : out)
            lines << LetterOf(line.type) + '|' + QString::fromStdString(line.category) + '|' +
                         QString::fromStdString(line.text);
    }
    QCOMPARE(lines, said);
}

QTEST_APPLESS_MAIN(TestRepeatedMessages)
#include "tst_repeated_messages.moc"
