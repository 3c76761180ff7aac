#include "ui/box_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>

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
    const char16_t* units = QStringView(raw).utf16();
    const auto size = static_cast<std::size_t>(raw.size());
    const auto breaks =
        static_cast<std::size_t>(std::count(units, units + size, kParagraphSeparator));

    std::u16string text;
    text.reserve(size + breaks);
    for (std::size_t i = 0; i < size; ++i) {
        if (units[i] == kParagraphSeparator) {
            text.push_back(kCR);
            text.push_back(kLF);
        } else {
            text.push_back(units[i]);
        }
    }
    return text;
}

void setBoxText(QPlainTextEdit& box, std::u16string_view text) {
    QString plain;
    plain.reserve(static_cast<qsizetype>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == kCR) {
            plain.append(QChar(kLF));
            if (i + 1 < text.size() && text[i + 1] == kLF) {
                ++i; // CR LF is one line break
            }
        } else {
            plain.append(QChar(unit));
        }
    }
    box.setPlainText(plain);
}

bool boxIsEmpty(const QPlainTextEdit& box) {
    return box.document()->isEmpty();
}

} // namespace quillmark::ui
