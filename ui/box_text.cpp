#include "ui/box_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <cstring>

namespace quillmark::ui {

namespace {
constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
constexpr char16_t kParagraphSeparator = u'\u2029'; // how a document ends a line
} // namespace

QString toQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

std::u16string toU16String(QStringView text) {
    return std::u16string(text.utf16(), static_cast<std::size_t>(text.size()));
}

std::u16string boxText(const QPlainTextEdit& box) {
    // toRawText keeps every character; toPlainText would turn a no-break
    // space into a blank.
    const QString raw = box.document()->toRawText();
    const QStringView units(raw);
    const QChar lineEnd(kParagraphSeparator);

    // The lines are copied whole, CR LF written between them.
    std::u16string text;
    text.reserve(static_cast<std::size_t>(raw.size() + units.count(lineEnd)));
    for (qsizetype from = 0;;) {
        const qsizetype at = units.indexOf(lineEnd, from);
        const qsizetype to = at < 0 ? raw.size() : at;
        text.append(units.utf16() + from, static_cast<std::size_t>(to - from));
        if (at < 0) {
            break;
        }
        text.append(u"\r\n");
        from = at + 1;
    }
    return text;
}

void setBoxText(QPlainTextEdit& box, std::u16string_view text) {
    // The lines are copied whole, one LF for each CR LF or lone CR; the box
    // gets its text in one piece, however long.
    const QStringView units(text.data(), static_cast<qsizetype>(text.size()));
    const QChar cr(kCR);
    QString plain(units.size() - units.count(QStringView(u"\r\n")), Qt::Uninitialized);
    auto* next = reinterpret_cast<char16_t*>(plain.data()); // QChar holds one char16_t
    for (qsizetype from = 0;;) {
        const qsizetype at = units.indexOf(cr, from);
        const qsizetype to = at < 0 ? units.size() : at;
        if (to > from) {
            std::memcpy(next, units.utf16() + from,
                        static_cast<std::size_t>(to - from) * sizeof(char16_t));
            next += to - from;
        }
        if (at < 0) {
            break;
        }
        *next++ = kLF;
        from = at + 1;
        if (from < units.size() && units[from] == QChar(kLF)) {
            ++from; // CR LF is one line break
        }
    }
    box.setPlainText(plain);
}

bool boxIsEmpty(const QPlainTextEdit& box) {
    return box.document()->isEmpty();
}

} // namespace quillmark::ui
