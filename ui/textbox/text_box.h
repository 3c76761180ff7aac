#pragma once

#include "ui/textbox/preedit.h"
#include "ui/textbox/row_layout.h"
#include "ui/textbox/text_store.h"

#include <QBasicTimer>
#include <QInputMethodEvent>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QPainter;
class QMimeData;
class QUndoStack;

namespace quillmark::textbox {

class EditCommand;
class SelectionMime;

// A multi-line text box that holds exactly the UTF-16 text it is given (one
// byte a unit while every unit is below U+0100: see TextStore).
//
// CR LF, a CR on its own and an LF on its own each start a new line; every
// other unit stays what it is, also when read back or copied. What the user
// enters goes in with CR LF for each line break: Enter inserts CR LF, and
// pasted or dropped text has each CR LF, CR and LF turned into CR LF.
//
// Long lines wrap at the right edge, at word boundaries and anywhere inside a
// word longer than a row; there are no scroll bars. Only the rows in view are
// laid out and painted, so a key press costs the same in a line of a million
// characters as in a short one. Caret, selection, the clipboard, undo, the
// context menu, drag and drop, input methods and accessibility work as in
// Qt's own text boxes.
class TextBox : public QWidget {
    // Where each part of the box lives:
    //   text_box.cpp               making the box, its text and read-only state,
    //                              the events several parts share (shortcut
    //                              override, timers)
    //   text_box_edits.cpp         edits and undo: applyReplace, the undo steps
    //                              (edit_command.cpp), setText
    //   text_box_caret.cpp         caret and selection, caret and word stops,
    //                              blinking
    //   text_box_view.cpp          the rows in view: scrolling, relayout, the
    //                              caret's row found in slices after an edit
    //   text_box_geometry.cpp      the text area, sizes, rectangles of rows,
    //                              characters and the caret, hit tests
    //   text_box_keys.cpp          keys and their commands (key_map.cpp)
    //   text_box_mouse.cpp         mouse, wheel, drag and drop, context menu
    //   text_box_copy_paste.cpp    clipboard and primary selection, the text
    //                              a paste or a drop takes (entered_text.h)
    //   text_box_input_method.cpp  input methods and the pre-edit
    //   text_box_paint.cpp         painting
    //   text_box_accessible.cpp    assistive technology
    // What it builds on: the text in TextStore (text_store.h), its rows in
    // RowLayout (row_layout.h), the rules of characters and words in
    // text_rules.h.
    Q_OBJECT

  public:
    explicit TextBox(QWidget* parent = nullptr);
    ~TextBox() override;

    // The whole text, unit for unit, in UTF-16: the box's own array when the
    // text is wide, a widened copy when it is held one byte a unit. For
    // small texts; the program reads a box through textView().
    QString text() const { return store_.text().toString(); }
    // The whole text read where the box holds it, in either width: valid
    // until the text changes.
    TextView textView() const { return store_.wholeView(); }
    // The whole text, sharing the box's array.
    UnitText textUnits() const { return store_.text(); }
    qsizetype length() const { return store_.size(); }
    QChar at(qsizetype pos) const { return store_.at(pos); }
    bool isEmpty() const { return store_.size() == 0; }
    // The lines of the text: one more than its line breaks.
    qsizetype lineCount() const { return store_.lineCount(); }
    QString textRange(qsizetype from, qsizetype to) const;
    // Replaces the whole text, exactly as given; the undo history is cleared
    // and the caret goes to the start.
    void setText(QString text);
    void setText(UnitText text);

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // Caret and selection: the caret at cursorPosition(), the selection
    // between it and anchorPosition().
    qsizetype cursorPosition() const { return cursor_; }
    qsizetype anchorPosition() const { return anchor_; }
    bool hasSelection() const { return cursor_ != anchor_; }
    qsizetype selectionStart() const { return std::min(cursor_, anchor_); }
    qsizetype selectionEnd() const { return std::max(cursor_, anchor_); }
    QString selectedText() const;
    // Puts the anchor at `anchor` and the caret at `position`, each moved to
    // the nearest place a caret may stand.
    void setSelection(qsizetype anchor, qsizetype position);
    void setCursorPosition(qsizetype position) { setSelection(position, position); }

    // Edits as the user makes them: undoable; refused when read-only.
    void insertText(const QString& text); // line breaks become CR LF
    void replaceRange(qsizetype from, qsizetype to, const QString& text);
    void deleteSelection();

    bool isUndoAvailable() const;
    bool isRedoAvailable() const;

    // Where things are, in the box's coordinates.
    QRect cursorRect() const;
    // Empty where `pos` is out of view.
    QRect characterRect(qsizetype pos) const;
    // Where `pos` is also when it is out of view: above the view or below it,
    // as its rows lie (laid out on demand, as far as needed). For assistive
    // technology, which looks for the rows in view by their positions.
    QRect characterRectAnywhere(qsizetype pos) const;
    qsizetype positionAt(QPoint point) const;
    // The character under the point (where it starts), or -1 off the text.
    qsizetype characterAt(QPoint point) const;
    // The rectangle inside the border and margins where the text is laid out.
    QRect textArea() const;

    // Where the visual row that holds `pos` starts and ends.
    qsizetype rowStartOf(qsizetype pos) const;
    qsizetype rowEndOf(qsizetype pos) const;
    // Word boundaries as Ctrl+Left and Ctrl+Right find them.
    qsizetype previousWordPosition(qsizetype pos) const;
    qsizetype nextWordPosition(qsizetype pos) const;
    // Caret stops: the previous and next boundary of a grapheme cluster (a
    // line break counts as one).
    qsizetype previousCaretStop(qsizetype pos) const;
    qsizetype nextCaretStop(qsizetype pos) const;

    // The first row in view, and the rows the box shows whole.
    qsizetype topRowStart() const;
    int rowsInView() const { return rowsFitting(); }

    QSize sizeHint() const override;
    // The size at which the box shows its whole text at once, each line on one
    // row in the current font. It measures every line: meant for short texts.
    QSize sizeForWholeText() const;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // For assistive technology (text_box_accessible.cpp): the lines of the
    // text, as TextStore has them, and scrolling without moving the caret.
    qsizetype lineOf(qsizetype pos) const { return store_.lineOf(pos); }
    qsizetype lineStart(qsizetype line) const { return store_.lineStart(line); }
    qsizetype lineEnd(qsizetype line) const { return store_.lineEnd(line); }
    qsizetype lineLimit(qsizetype line) const { return store_.lineLimit(line); }
    // Scrolls as little as needed to show the rows from `from` to `to`, or
    // as many of them as fit, the first one first.
    void scrollToRange(qsizetype from, qsizetype to);

    // Units of a long line wrapped between events while an edit leaves the
    // caret's row to be found (at least 1). The box wraps this many toward
    // the caret at once after the edit, then as many again at each turn of
    // the event loop until the caret's row is found, when the view goes to
    // it. kWrapSlice (about 2 ms of wrapping) unless set; tests set a few
    // units to have edits, keys and reads land while rows are being found.
    static constexpr qsizetype kWrapSlice = qsizetype{1} << 20;
    void setWrapSlice(qsizetype units) { wrapSlice_ = std::max<qsizetype>(units, 1); }

  public Q_SLOTS:
    void selectAll();
    void copy();
    void cut();
    void paste();
    void undo();
    void redo();
    void clearSelection();

  Q_SIGNALS:
    void textChanged();
    void cursorPositionChanged();
    void selectionChanged();
    // `removed` units at `pos` were replaced by `added` units.
    void contentsChange(qsizetype pos, qsizetype removed, qsizetype added);
    void undoAvailable(bool available);
    void redoAvailable(bool available);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The standard context menu, its actions enabled as the box is now; the
    // caller owns it.
    QMenu* createContextMenu();

  private:
    friend class EditCommand;

    // Edits (text_box_edits.cpp). Text changes, all through here: keeps the
    // rows, the caret and the screen up to date.
    // Takes `inserted` and hands back the units it replaced.
    UnitText applyReplace(qsizetype pos, qsizetype removed, UnitText inserted);
    void pushEdit(qsizetype pos, qsizetype removed, UnitText inserted, int mergeKind);
    template <typename Action> void runEdit(const Action& action);

    // Caret and selection (text_box_caret.cpp).
    void moveCaret(qsizetype position, bool keepAnchor);
    void announceSelection(qsizetype oldCursor, qsizetype oldAnchor);
    void restartBlinking();
    // The part of the line around `pos` that the rules of characters and
    // words look at (text_rules.h), and where it starts: a copy of a few
    // thousand units, in UTF-16 as those rules read it.
    QString lineAround(qsizetype pos, qsizetype& base) const;
    // A rule of text_rules.h that finds a stop inside a line from `rel`.
    using StopRule = qsizetype (*)(QStringView line, qsizetype rel);
    // The stop `rule` finds from `pos` on (`forward`) or back: a line break
    // is crossed whole, and inside a line the rule decides.
    qsizetype stopFrom(qsizetype pos, bool forward, StopRule rule) const;

    // Keys (text_box_keys.cpp).
    bool handleShortcutOverride(QKeyEvent* event) const;
    void runCommand(int command, bool select); // a command of the key map
    void moveByCommand(int command, bool select);
    void backspace();
    qsizetype verticalTarget(qsizetype from, qsizetype rows);
    void takePreferredX();            // the caret's x, unless one is kept
    qsizetype positionInRow(Row row); // where the kept x falls in `row`
    void pageMove(int direction, bool keepAnchor);

    // The view (text_box_view.cpp).
    void ensureCursorVisible();
    // After an edit: shows the caret now when its row is found within one
    // slice of wrapping, or else once slices between events have found it
    // (wrapTimer_). Until then the view stays where it is; everything read
    // meanwhile finds its rows on demand, as always.
    void ensureCursorVisibleSoon();
    void wrapSlice();
    void scrollRows(qsizetype rows);
    void clampTop();
    void relayout();

    // Geometry (text_box_geometry.cpp).
    int rowsFitting() const;
    // The row in view that holds the caret position `pos`, and its place
    // among the rows in view; found among those rows alone, so that a
    // position far below the view costs nothing.
    struct RowInView {
        Row row;
        qsizetype index = -1; // -1: not in view
    };
    RowInView rowInView(qsizetype pos) const;
    // The top of a row in view, or NaN when above it; rows below a pre-edit
    // that wraps onto more rows are pushed down by them.
    qreal rowY(Row row, const PreeditLayout* preedit = nullptr) const;
    // How far the rows the pre-edit adds push row `row` down.
    qreal preeditShift(Row row, const PreeditLayout* preedit) const;
    // The rectangle of the character at `pos` in row `row`, drawn at height `y`.
    QRect characterRectInRow(Row row, qsizetype pos, qreal y) const;

    // Painting (text_box_paint.cpp).
    static constexpr int kFrame = 1;  // the border, in pixels
    static constexpr int kMargin = 4; // between the border and the text, as in Qt's text boxes
    static constexpr int kDirectionMark = 4; // around the caret, room for its direction mark
    void paintBorder(QPainter& painter) const;
    void paintRows(QPainter& painter, const QRect& clip) const;

    // Copy and paste (text_box_copy_paste.cpp).
    void setPrimarySelection();
    void insertFromMimeData(const QMimeData* data, qsizetype at);
    // The text a paste or a drop takes from `mime`, as entered text (see
    // entered_text.h); none when it holds no text.
    static std::optional<UnitText> textOfMimeData(const QMimeData& mime);
    // Whether that text is not empty, found without decoding it.
    static bool holdsTextToPaste(const QMimeData& mime);
    // Over the selection: text made entered text already (entered_text.h).
    void insertEntered(UnitText entered);
    QMimeData* selectionMimeData() const;
    void keepOffers(); // before the text changes: what was offered stays as it was

    void selectWordAt(qsizetype pos, bool extend); // text_box_mouse.cpp
    qsizetype surroundingStart() const; // where the text an input method is told of starts

    TextStore store_;
    // What this box offered to the clipboard, the primary selection or a
    // drag and still reads from its text (the clipboard owns them).
    mutable std::vector<QPointer<SelectionMime>> offers_;
    mutable RowLayout rows_;
    mutable Row top_; // the first row in view
    qsizetype cursor_ = 0;
    qsizetype anchor_ = 0;
    qreal preferredX_ = -1;  // kept over Up and Down
    qsizetype pageRow_ = -1; // the caret's row on screen, kept over a run of page keys
    bool readOnly_ = false;
    bool editing_ = false; // inside an undo step: caret moves are announced after it

    std::unique_ptr<QUndoStack> undo_;
    qsizetype unitsInserted_ = 0; // by all edits so far, in order: typing merges only onto the last

    bool caretShown_ = false;
    QBasicTimer blink_;
    QBasicTimer dragScroll_;
    QBasicTimer wrapTimer_; // slices of a long line wrapped toward the caret
    qsizetype wrapSlice_ = kWrapSlice;

    // Mouse.
    bool selecting_ = false;
    bool mightStartDrag_ = false;
    QPoint pressPoint_;
    qsizetype wordAnchorStart_ = -1; // double-click selection: the word first selected
    qsizetype wordAnchorEnd_ = -1;
    QPoint lastMouse_;
    qsizetype dropCaret_ = -1;

    // The input method's pre-edit text, drawn at the caret
    // (text_box_input_method.cpp): laid out with the text it is drawn in, and
    // where that layout's first row is drawn (NaN when above the view).
    std::unique_ptr<PreeditLayout> preeditLayout() const;
    QPointF preeditOrigin(const PreeditLayout& preedit) const;
    void ensurePreeditVisible();
    void commitPreedit(); // as Qt's boxes do on a click off it: the input method commits it
    // Where a click at `point` falls inside the pre-edit (0 to its length),
    // or -1 when it falls off it or nothing is being composed.
    int preeditPositionAt(QPoint point) const;
    // A press inside the pre-edit, or the second press of a double click
    // there: taken for the input method.
    bool pressOnPreedit(QMouseEvent* event);
    Preedit preedit_;
};

} // namespace quillmark::textbox
