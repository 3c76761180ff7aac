// Copy and paste: what the box offers to the clipboard and the primary
// selection (read from the text when asked for, see selection_mime.h), and
// the text it takes from them or from a drop.
#include "ui/textbox/entered_text.h"
#include "ui/textbox/selection_mime.h"
#include "ui/textbox/text_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quillmark::textbox {

namespace {
// The type under which a program names its text UTF-8.
QString utf8TextType() {
    return QStringLiteral("text/plain;charset=utf-8");
}
} // namespace

bool TextBox::holdsTextToPaste(const QMimeData& mime) {
    if (const auto* offer = qobject_cast<const SelectionMime*>(&mime)) {
        return !offer->offeredView().isEmpty(); // no copy of a box's text to tell
    }
    if (mime.hasFormat(utf8TextType())) {
        // Not empty once decoded: anything but a byte order mark alone.
        const QByteArray utf8 = mime.data(utf8TextType());
        if (!utf8.isNull()) {
            return !utf8.isEmpty() && utf8 != QByteArrayLiteral("\xEF\xBB\xBF");
        }
    }
    return !mime.text().isEmpty();
}

std::optional<UnitText> TextBox::textOfMimeData(const QMimeData& mime) {
    if (const auto* offer = qobject_cast<const SelectionMime*>(&mime)) {
        // From a box of this program: its units in the width it holds them
        // (the array itself when the offer is all of its text).
        return enteredText(offer->offeredUnits());
    }
    // The UTF-8 itself where the owner names it so (GTK's programs, browsers,
    // wl-copy): Qt's text() would decode it into UTF-16 first, twice the size
    // of hex text, for the box to narrow again.
    if (mime.hasFormat(utf8TextType())) {
        QByteArray utf8 = mime.data(utf8TextType());
        if (!utf8.isNull()) {
            return enteredTextFromUtf8(std::move(utf8));
        }
    }
    // As QPlainTextEdit takes it: text/plain;charset=utf-8 or text/plain,
    // whether or not hasText() finds the latter.
    QString text = mime.text();
    if (text.isNull()) {
        return std::nullopt;
    }
    return enteredText(UnitText(std::move(text)));
}

QMimeData* TextBox::selectionMimeData() const {
    // Read from the text when a program asks for it, not copied now.
    auto* mime = new SelectionMime(store_, selectionStart(), selectionEnd());
    std::erase_if(offers_, [](const QPointer<SelectionMime>& offer) { return offer.isNull(); });
    offers_.emplace_back(mime);
    return mime;
}

void TextBox::keepOffers() {
    for (const QPointer<SelectionMime>& offer : offers_) {
        if (offer) {
            offer->keep();
        }
    }
    offers_.clear();
}

void TextBox::copy() {
    if (hasSelection()) {
        QGuiApplication::clipboard()->setMimeData(selectionMimeData(), QClipboard::Clipboard);
    }
}

void TextBox::cut() {
    if (hasSelection() && !readOnly_) {
        copy();
        deleteSelection();
    }
}

void TextBox::paste() {
    if (!readOnly_) {
        insertFromMimeData(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard), -1);
    }
}

void TextBox::setPrimarySelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection()) {
        clipboard->setMimeData(selectionMimeData(), QClipboard::Selection);
    }
}

void TextBox::insertFromMimeData(const QMimeData* mime, qsizetype at) {
    if (readOnly_ || !mime) {
        return;
    }
    std::optional<UnitText> text = textOfMimeData(*mime);
    if (!text) {
        return;
    }
    if (at >= 0) {
        setSelection(at, at);
    }
    if (!text->isEmpty() || hasSelection()) {
        insertEntered(*std::move(text));
    }
}

} // namespace quillmark::textbox
