#pragma once

#include <QAccessibleWidget>

namespace quillmark::textbox {

class TextBox;

// What assistive technology (a screen reader, over AT-SPI on Linux) sees of
// a TextBox: an editable, multi-line text with a caret and one selection at
// most, read by characters, words, sentences, rows and lines, and edited
// through the box's own undoable edits. A row (LineBoundary: a line as it
// wraps on screen) or a line of the text (ParagraphBoundary) that ends in a
// line break takes the break with it, so that the pieces of every kind, one
// after another, make up the whole text.
//
// Every text query looks only at a window of the text around its offset, so
// it costs the same in a line of millions of characters as in a short one.
// Offsets are UTF-16 positions, as everywhere in the box; a range never
// splits a surrogate pair, a grapheme cluster or a CR LF.
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
  public:
    explicit TextBoxAccessible(TextBox* box);

    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessible::State state() const override;
    // The name and the description are the box's own accessibleName() and
    // accessibleDescription(), never taken from a label or a group beside it.
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface: refused when the box is read-only.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

  private:
    struct Span {
        qsizetype start = -1;
        qsizetype end = -1;
    };

    TextBox* box() const;
    // The piece of the text of `type` that holds `pos`, for 0 <= pos <=
    // length(); at the very end only a row or a line may be found (empty
    // when the text ends with a line break).
    Span spanAt(qsizetype pos, QAccessible::TextBoundaryType type) const;
    Span spanInLine(qsizetype pos, QAccessible::TextBoundaryType type) const;
    QString textOf(Span span, int* startOffset, int* endOffset) const;
};

// Makes QAccessible answer for every TextBox, and for every class derived
// from it, with a TextBoxAccessible. Cheap after the first call; the box calls
// it when it is made, before anything can ask about it.
void installAccessibleFactory();

} // namespace quillmark::textbox
