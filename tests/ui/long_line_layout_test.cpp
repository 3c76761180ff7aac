// Long lines in the text boxes wrap anywhere, ordinary text at word
// boundaries, and the boxes switch between the two as their text changes.
#include "ui/application.h"
#include "ui/form1.h"
#include "ui/key_press_box.h"
#include "ui/long_line_layout.h"
#include "window_test_support.h"

#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace quillmark::testing;
using namespace Qt::StringLiterals;
using quillmark::ui::Form1;
using quillmark::ui::kLongLine;

namespace {

// How the box's document wraps now; the box's own setting stays at word boundaries.
QTextOption::WrapMode wrapOf(const QPlainTextEdit& box) {
    return box.document()->defaultTextOption().wrapMode();
}

constexpr QTextOption::WrapMode kWords = QTextOption::WrapAtWordBoundaryOrAnywhere;
constexpr QTextOption::WrapMode kAnywhere = QTextOption::WrapAnywhere;

QString digits(qsizetype length) {
    return u"0123456789ABCDEF"_s.repeated(length / 16 + 1).left(length);
}

} // namespace

class LongLineLayoutTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { quillmark::ui::setUpApplication(); }
    void init() { form = showForm1(); }
    void cleanup() { form.reset(); }

    void wrapByLongestLine_data();
    void wrapByLongestLine();
    void switchesAsTheTextChanges();
    void longLineWrapsAtTheRightEdge();
    void ordinaryTextWrapsAtWords();
    void outputBoxToo();

  private:
    void paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        typeKeys(form->inp, {u"<Ctrl+V>"_s});
    }

    std::unique_ptr<Form1> form;
};

void LongLineLayoutTest::wrapByLongestLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTextOption::WrapMode>("wrap");

    const QString limit = digits(kLongLine);
    QTest::newRow("empty") << QString() << kWords;
    QTest::newRow("a thousand ordinary lines") << (digits(80) + u'\n').repeated(1000) << kWords;
    QTest::newRow("a line at the limit") << limit << kWords;
    QTest::newRow("one character more") << limit + u'x' << kAnywhere;
    QTest::newRow("a long line among short ones")
        << u"ab\ncd\n"_s + limit + u"x\nef"_s << kAnywhere;
    QTest::newRow("the long line last")
        << (digits(80) + u'\n').repeated(100) + limit + u'x' << kAnywhere;
}

void LongLineLayoutTest::wrapByLongestLine() {
    QFETCH(QString, text);
    QFETCH(QTextOption::WrapMode, wrap);

    paste(text);
    QCOMPARE(wrapOf(*form->inp), wrap);
    QCOMPARE(form->inp->wordWrapMode(), kWords); // the box's own setting is kept
    QCOMPARE(textOf(*form->inp), crlf(text));
}

void LongLineLayoutTest::switchesAsTheTextChanges() {
    QPlainTextEdit& box = *form->inp;
    paste(digits(kLongLine));
    QCOMPARE(wrapOf(box), kWords);

    typeKeys(&box, {u"x"_s}); // one key makes the line long
    QCOMPARE(wrapOf(box), kAnywhere);
    typeKeys(&box, {u"<Backspace>"_s});
    QCOMPARE(wrapOf(box), kWords);

    typeKeys(&box, {u"<Ctrl+Z>"_s}); // undoing the Backspace brings the long line back
    QCOMPARE(textOf(box).size(), kLongLine + 1);
    QCOMPARE(wrapOf(box), kAnywhere);

    // Enter in the middle leaves two lines, neither of them long.
    QTextCursor middle = box.textCursor();
    middle.setPosition(kLongLine / 2);
    box.setTextCursor(middle);
    typeKeys(&box, {u"<Return>"_s});
    QCOMPARE(box.blockCount(), 2);
    QCOMPARE(wrapOf(box), kWords);

    // Joining them again with Delete at the end of the first.
    typeKeys(&box, {u"<Left>"_s, u"<Delete>"_s});
    QCOMPARE(box.blockCount(), 1);
    QCOMPARE(wrapOf(box), kAnywhere);

    // Editing a short line while the long one stays keeps wrapping anywhere.
    typeKeys(&box, {u"<Ctrl+End>"_s, u"<Return>"_s, u"short"_s});
    QCOMPARE(wrapOf(box), kAnywhere);

    typeKeys(&box, {u"<Ctrl+L>"_s});
    QCOMPARE(textOf(box), QString());
    QCOMPARE(wrapOf(box), kWords);
}

void LongLineLayoutTest::longLineWrapsAtTheRightEdge() {
    QPlainTextEdit& box = *form->inp;
    paste(digits(4 * kLongLine));
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    const QTextLayout* layout = box.document()->firstBlock().layout();
    const qreal width = box.viewport()->width() - 2 * box.document()->documentMargin();
    const qreal widest = box.fontMetrics().horizontalAdvance(u'W');
    QVERIFY(layout->lineCount() > 10);
    for (int i = 0; i + 1 < layout->lineCount(); ++i) {
        const qreal used = layout->lineAt(i).naturalTextWidth();
        QVERIFY2(used <= width && used > width - widest,
                 qPrintable(u"line %1 is %2 px wide in %3 px"_s.arg(i).arg(used).arg(width)));
    }
}

void LongLineLayoutTest::ordinaryTextWrapsAtWords() {
    QPlainTextEdit& box = *form->inp;
    const QString prose = u"the quick brown fox jumps over the lazy dog "_s.repeated(8);
    paste(prose);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    const QTextLayout* layout = box.document()->firstBlock().layout();
    QVERIFY(layout->lineCount() > 1);
    for (int i = 0; i + 1 < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        QCOMPARE(prose.at(line.textStart() + line.textLength() - 1), u' '); // ends after a word
    }
}

void LongLineLayoutTest::outputBoxToo() {
    paste(u"41"_s.repeated(kLongLine + 1)); // decodes to a long line of A
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QCOMPARE(textOf(*form->out), QString(kLongLine + 1, u'A'));
    QCOMPARE(wrapOf(*form->out), kAnywhere);

    QTest::mouseClick(form->convert, Qt::LeftButton); // String To HEX: the one Ctrl+V, 16
    QCOMPARE(textOf(*form->out), u"16"_s);
    QCOMPARE(wrapOf(*form->out), kWords);
}

QTEST_MAIN(LongLineLayoutTest)
#include "long_line_layout_test.moc"
