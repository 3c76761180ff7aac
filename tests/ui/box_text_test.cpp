// Text crossing between the boxes and the converter.
#include "ui/box_text.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace quillmark::ui;

class BoxTextTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void writeThenRead_data();
    void writeThenRead();
    void typedLineBreaksReadAsCrLf();
    void emptiness();
};

void BoxTextTest::writeThenRead_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("blocks");

    QTest::newRow("empty") << QString() << QString() << 1;
    QTest::newRow("one line") << QStringLiteral("4869") << QStringLiteral("4869") << 1;
    QTest::newRow("CR LF is one line break")
        << QStringLiteral("48 69\r\n 4A") << QStringLiteral("48 69\r\n 4A") << 2;
    QTest::newRow("lone LF") << QStringLiteral("A\n") << QStringLiteral("A\r\n") << 2;
    QTest::newRow("lone CR") << QStringLiteral("A\rB") << QStringLiteral("A\r\nB") << 2;
    QTest::newRow("CR CR LF") << QStringLiteral("A\r\r\nB") << QStringLiteral("A\r\n\r\nB") << 3;
    QTest::newRow("trailing line break") << QStringLiteral("x\r\n") << QStringLiteral("x\r\n") << 2;
    QTest::newRow("lone CR at the end") << QStringLiteral("A\r") << QStringLiteral("A\r\n") << 2;
    QTest::newRow("line breaks only")
        << QStringLiteral("\r\n\n\r") << QStringLiteral("\r\n\r\n\r\n") << 4;
    QTest::newRow("no-break space stays")
        << QStringLiteral("a\u00A0b") << QStringLiteral("a\u00A0b") << 1;
    QTest::newRow("tab, DEL, C1 control and BOM stay")
        << QStringLiteral("\t\x7f\u0081\uFEFFz") << QStringLiteral("\t\x7f\u0081\uFEFFz") << 1;
    QTest::newRow("surrogate pair stays")
        << QString::fromUtf16(u"\U0001F600") << QString::fromUtf16(u"\U0001F600") << 1;
}

void BoxTextTest::writeThenRead() {
    QFETCH(QString, written);
    QFETCH(QString, read);
    QFETCH(int, blocks);

    QPlainTextEdit box;
    setBoxText(box, toU16String(written));
    QCOMPARE(box.blockCount(), blocks);
    QCOMPARE(toQString(boxText(box)), read);
}

void BoxTextTest::typedLineBreaksReadAsCrLf() {
    QPlainTextEdit box;
    QTest::keyClicks(&box, QStringLiteral("ab"));
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, QStringLiteral("c"));
    QCOMPARE(toQString(boxText(box)), QStringLiteral("ab\r\n\r\nc"));
}

void BoxTextTest::emptiness() {
    QPlainTextEdit box;
    QVERIFY(boxIsEmpty(box));
    setBoxText(box, u"\r\n");
    QVERIFY(!boxIsEmpty(box)); // a line break is text
    setBoxText(box, u"");
    QVERIFY(boxIsEmpty(box));
}

QTEST_MAIN(BoxTextTest)
#include "box_text_test.moc"
