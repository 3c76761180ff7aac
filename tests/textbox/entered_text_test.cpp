// Text as it goes into a box: line breaks made CR LF, held one byte a unit
// where it fits, and the clipboard's UTF-8 decoded unit for unit as Qt's own
// decoder does it.
#include "tests/textbox/unit_text_checks.h"
#include "ui/textbox/entered_text.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

using quillmark::textbox::enteredText;
using quillmark::textbox::enteredTextFromUtf8;
using quillmark::textbox::TextView;
using quillmark::textbox::UnitText;
using quillmark::textbox::withCrLfBreaks;
using quillmark::textbox::checks::arrayOf;
using quillmark::textbox::checks::fitsOneByte;

namespace {

// What a paste held before the box read UTF-8 itself: Qt's decoding of the
// bytes, then the breaks made CR LF. `entered` must hold the same units, in
// one byte a unit exactly when they all fit.
QString compareWithQt(const QByteArray& utf8) {
    const QString expected = withCrLfBreaks(QString::fromUtf8(utf8));
    const UnitText entered = enteredTextFromUtf8(utf8);
    if (entered.view() != TextView(expected)) {
        return QStringLiteral("units differ");
    }
    if (entered.isWide() == fitsOneByte(expected)) {
        return QStringLiteral("held two bytes a unit where one would do, or the other way");
    }
    return {};
}

} // namespace

class EnteredTextTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void userLineBreaks_data();
    void userLineBreaks();
    void widthAndArray_data();
    void widthAndArray();
    void utf8AsQtDecodesIt_data();
    void utf8AsQtDecodesIt();
    void randomUtf8AsQtDecodesIt();
    void asciiArrayKeptOnlyWhenNoOneElseHoldsIt();
};

void EnteredTextTest::userLineBreaks_data() {
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("stored");

    QTest::newRow("no breaks") << QStringLiteral("a\u00A0b\u2028")
                               << QStringLiteral("a\u00A0b\u2028");
    QTest::newRow("each kind becomes CR LF")
        << QStringLiteral("1\n2\r3\r\n4") << QStringLiteral("1\r\n2\r\n3\r\n4");
    QTest::newRow("LF CR is two breaks") << QStringLiteral("\n\r") << QStringLiteral("\r\n\r\n");
    QTest::newRow("break at the end") << QStringLiteral("z\r") << QStringLiteral("z\r\n");
    // The text is searched for breaks eight units at a time, then unit by unit.
    QTest::newRow("a break late in the second block")
        << QStringLiteral("01234567 9abcd\nf") << QStringLiteral("01234567 9abcd\r\nf");
    QTest::newRow("a break after the last block")
        << QStringLiteral("0123456789abcdef\rx") << QStringLiteral("0123456789abcdef\r\nx");
    QTest::newRow("no breaks, blocks and a tail")
        << QStringLiteral("0123456789abcdef\u2029xy") << QStringLiteral("0123456789abcdef\u2029xy");
}

void EnteredTextTest::userLineBreaks() {
    QFETCH(QString, entered);
    QFETCH(QString, stored);
    QCOMPARE(withCrLfBreaks(entered), stored);
    QCOMPARE(withCrLfBreaks(QStringView(entered)), stored);
    if (entered == stored) {
        QCOMPARE(withCrLfBreaks(entered).constData(), entered.constData()); // not a copy
    }
}

void EnteredTextTest::widthAndArray_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("givenNarrow");

    QTest::newRow("narrow, nothing to change") << QStringLiteral("ab\r\ncd\u00E9") << true;
    QTest::newRow("narrow, a lone LF") << QStringLiteral("ab\ncd\u00FF") << true;
    QTest::newRow("wide that fits, with breaks") << QStringLiteral("a\u00E9\rb\n") << false;
    QTest::newRow("wide that fits, no breaks") << QStringLiteral("a\u00E9b") << false;
    QTest::newRow("wide, nothing to change") << QStringLiteral("\u20AC\r\nx") << false;
    QTest::newRow("wide, a lone CR") << QStringLiteral("\u20AC\rx") << false;
    QTest::newRow("empty") << QString() << true;
}

void EnteredTextTest::widthAndArray() {
    QFETCH(QString, text);
    QFETCH(bool, givenNarrow);
    const UnitText given = givenNarrow ? UnitText::fromNarrow(text.toLatin1()) : UnitText(text);
    const UnitText entered = enteredText(given);
    const QString expected = withCrLfBreaks(text);
    QCOMPARE(entered.toString(), expected);
    QCOMPARE(entered.isWide(), !fitsOneByte(expected));
    // Nothing to change in a text kept in its width: its own array, no copy.
    const bool kept = expected == text && entered.isWide() == given.isWide();
    QCOMPARE(arrayOf(entered) == arrayOf(given), kept);
}

void EnteredTextTest::utf8AsQtDecodesIt_data() {
    QTest::addColumn<QByteArray>("utf8");

    // Each piece alone and inside ASCII, at and across the edges of the
    // 16-byte blocks the text is scanned in.
    const struct {
        const char* name;
        QByteArray bytes;
    } pieces[] = {
        {"CR", "\r"},
        {"LF", "\n"},
        {"CR LF", "\r\n"},
        {"LF CR", "\n\r"},
        {"CR CR LF", "\r\r\n"},
        {"e acute", "\xC3\xA9"},
        {"U+0080", "\xC2\x80"},
        {"U+00FF then CR", "\xC3\xBF\r"},
        {"CR then U+00E9", "\r\xC3\xA9"},
        {"lead byte cut short", "\xC3"},
        {"lead byte then CR", "\xC3\r"},
        {"lead byte then a lead", "\xC3\xC3\xA9"},
        {"continuation alone", "\xA9"},
        {"overlong NUL", QByteArray("\xC0\x80", 2)},
        {"overlong U+007F", "\xC1\xBF"},
        {"U+0100", "\xC4\x80"},
        {"euro sign", "\xE2\x82\xAC"},
        {"outside the BMP", "\xF0\x9F\x98\x80"},
        {"encoded surrogate", "\xED\xA0\x80"},
        {"beyond U+10FFFF", "\xF5\x80\x80\x80"},
        {"FF", "\xFF"},
        {"byte order mark", "\xEF\xBB\xBF"},
        {"two byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBF"},
        {"NUL", QByteArray("\0", 1)},
    };
    QTest::newRow("empty") << QByteArray();
    for (const auto& piece : pieces) {
        for (const int before : {0, 1, 14, 15, 16, 17, 31, 33}) {
            for (const int after : {0, 2, 20}) {
                QTest::addRow("%s, %d bytes before, %d after", piece.name, before, after)
                    << QByteArray(before, 'a') + piece.bytes + QByteArray(after, 'z');
            }
        }
    }
    QTest::newRow("ASCII, no breaks") << QByteArray("0123456789abcdef0123456789ABCDEF!");
}

void EnteredTextTest::utf8AsQtDecodesIt() {
    QFETCH(QByteArray, utf8);
    QCOMPARE(compareWithQt(utf8), QString());
}

void EnteredTextTest::randomUtf8AsQtDecodesIt() {
    // Texts of ASCII, breaks and Latin-1 pairs (read one byte a unit), and
    // texts of single bytes that also make broken and wider sequences, so
    // that every kind meets every other in every order and at every place in
    // a block.
    const QByteArray fitting[] = {"a",    "bc",       "\r",       "\n",
                                  "\r\n", "\xC3\xA9", "\xC2\x80", "0123456789"};
    const uchar bytes[] = {'a',  '\r', '\n', 0x00, 0xC2, 0xC3, 0x80, 0xA9, 0xBF,
                           0xEF, 0xBB, 0xE2, 0x82, 0xAC, 0xC4, 0xF0, 0x9F};
    QRandomGenerator random(2027);
    for (int round = 0; round < 6000; ++round) {
        QByteArray utf8;
        const int length = random.bounded(60);
        for (int i = 0; i < length; ++i) {
            if (round % 2 == 0) {
                utf8 += fitting[random.bounded(int(std::size(fitting)))];
            } else {
                utf8 += static_cast<char>(bytes[random.bounded(int(sizeof bytes))]);
            }
        }
        const QString fault = compareWithQt(utf8);
        if (!fault.isEmpty()) {
            QFAIL(
                qPrintable(fault + QStringLiteral(" for ") + QString::fromLatin1(utf8.toHex(' '))));
        }
    }
}

void EnteredTextTest::asciiArrayKeptOnlyWhenNoOneElseHoldsIt() {
    // The clipboard's bytes become the box's array when nothing changes and
    // no one else holds them; bytes the clipboard keeps (Qt's Wayland offer
    // does) are copied now, so that the first key after the paste does not.
    QByteArray bytes("0123456789abcdef0123456789ABCDEF\r\n!");
    const void* array = bytes.constData();
    const UnitText kept = enteredTextFromUtf8(std::move(bytes));
    QCOMPARE(static_cast<const void*>(kept.narrowArray().constData()), array);

    const QByteArray held("0123456789abcdef0123456789ABCDEF\r\n!");
    const UnitText copied = enteredTextFromUtf8(held);
    QCOMPARE(copied.narrowArray(), held);
    QVERIFY(static_cast<const void*>(copied.narrowArray().constData()) !=
            static_cast<const void*>(held.constData()));
}

QTEST_APPLESS_MAIN(EnteredTextTest)
#include "entered_text_test.moc"
