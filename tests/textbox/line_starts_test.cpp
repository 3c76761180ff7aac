// Line starts found a block at a time, in both widths, against a reading of
// one unit at a time.
#include "ui/textbox/line_starts.h"

#include <QRandomGenerator>
#include <QTest>
#include <vector>

using quillmark::textbox::appendLineStarts;

namespace {

// The starts of units[0, length), read one unit at a time; units[length]
// exists when `hasNext`.
std::vector<qsizetype> startsByReading(const std::u16string& units, qsizetype length, bool hasNext,
                                       qsizetype offset) {
    std::vector<qsizetype> starts;
    for (qsizetype at = 0; at < length; ++at) {
        const bool lfNext =
            (at + 1 < length || hasNext) && units[static_cast<std::size_t>(at + 1)] == u'\n';
        if (units[static_cast<std::size_t>(at)] == u'\n' ||
            (units[static_cast<std::size_t>(at)] == u'\r' && !lfNext)) {
            starts.push_back(offset + at + 1);
        }
    }
    return starts;
}

QString described(const std::u16string& units) {
    QString text = QString::fromStdU16String(units);
    return text.replace(u'\r', u'R').replace(u'\n', u'N');
}

} // namespace

class LineStartsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void startsAsReadOneByOne_data();
    void startsAsReadOneByOne();
    void startsAppendToWhatIsThere();
};

void LineStartsTest::startsAsReadOneByOne_data() {
    QTest::addColumn<QString>("text");

    // Runs that fill a block with line ends (more than the stores a block
    // makes without a branch), breaks on the edges of 16- and 32-byte
    // blocks, and lengths on either side of them.
    QTest::newRow("empty") << QString();
    QTest::newRow("LF only, 100") << QString(100, u'\n');
    QTest::newRow("CR only, 100") << QString(100, u'\r');
    QTest::newRow("CR LF, 50") << QStringLiteral("\r\n").repeated(50);
    QTest::newRow("LF CR, 50") << QStringLiteral("\n\r").repeated(50);
    QTest::newRow("a line every 3 units") << QStringLiteral("ab\n").repeated(40);
    QTest::newRow("a line every 9 units, CR LF") << QStringLiteral("abcdefg\r\n").repeated(30);
    for (const int edge : {7, 8, 15, 16, 31, 32, 63}) {
        QString crLf(80, u'x');
        crLf[edge] = u'\r';
        crLf[edge + 1] = u'\n';
        QTest::addRow("CR LF across unit %d", edge) << crLf;
        QString lone(80, u'x');
        lone[edge] = u'\r';
        QTest::addRow("lone CR at unit %d", edge) << lone;
    }
    // Mixed runs of every length up to four blocks and a bit.
    QRandomGenerator random(20270102);
    const char16_t alphabet[] = {u'\r', u'\n', u'a', u'\r', u'\n', u'b'};
    for (int length = 1; length <= 70; ++length) {
        QString text;
        for (int i = 0; i < length; ++i) {
            text += QChar(alphabet[random.bounded(6)]);
        }
        QTest::addRow("mixed, %d units", length) << text;
    }
}

void LineStartsTest::startsAsReadOneByOne() {
    QFETCH(QString, text);
    const std::u16string units = text.toStdU16String();
    const auto length = static_cast<qsizetype>(units.size());
    // What follows the run, where there is something: an LF makes a CR at
    // the end the first half of a CR LF, anything else leaves it a break.
    for (const char16_t next : {u'\0', u'\n', u'x'}) {
        const bool hasNext = next != u'\0';
        std::u16string wide = units;
        if (hasNext) {
            wide += next;
        }
        std::vector<uchar> narrow(wide.begin(), wide.end());
        const qsizetype offset = 1000;
        const std::vector<qsizetype> expected = startsByReading(wide, length, hasNext, offset);
        std::vector<qsizetype> fromWide;
        appendLineStarts(wide.data(), length, hasNext, offset, fromWide);
        std::vector<qsizetype> fromNarrow;
        appendLineStarts(narrow.data(), length, hasNext, offset, fromNarrow);
        const QByteArray where =
            QStringLiteral("%1, next %2")
                .arg(described(units), hasNext ? described(std::u16string(1, next)) : u"none"_qs)
                .toUtf8();
        QVERIFY2(fromWide == expected, where.constData());
        QVERIFY2(fromNarrow == expected, where.constData());
    }
}

void LineStartsTest::startsAppendToWhatIsThere() {
    // A long run behind starts found before: many blocks of each kind, and
    // long lines, whose thousands of units hold no line end at all.
    const std::u16string units =
        (QStringLiteral("line\r\nab\rc\n\n").repeated(700) + QString(9000, u'x') + u"\r"_qs)
            .repeated(8)
            .toStdU16String();
    const auto length = static_cast<qsizetype>(units.size());
    std::vector<qsizetype> expected{0, 7};
    for (const qsizetype start : startsByReading(units, length, false, 10)) {
        expected.push_back(start);
    }
    std::vector<qsizetype> starts{0, 7};
    appendLineStarts(units.data(), length, false, 10, starts);
    QCOMPARE(starts.size(), expected.size());
    QVERIFY(starts == expected);
}

QTEST_APPLESS_MAIN(LineStartsTest)
#include "line_starts_test.moc"
