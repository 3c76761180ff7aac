#pragma once

#include <QString>
#include <QUndoCommand>

namespace quillmark::textbox {

class TextBox;

// One undoable change of a box's text: `removed` at `pos` replaced by
// `inserted`. Consecutive typing merges into one step, and so do consecutive
// Backspace or Delete presses, as in Qt's own text boxes.
class EditCommand : public QUndoCommand {
  public:
    enum Kind { kOther = -1, kTyping = 1, kBackspace = 2, kDelete = 3 };

    EditCommand(TextBox& box, qsizetype pos, QString removed, QString inserted, Kind kind);

    void redo() override;
    void undo() override;
    int id() const override { return kind_; }
    bool mergeWith(const QUndoCommand* other) override;

  private:
    TextBox& box_;
    qsizetype pos_;
    QString removed_;
    QString inserted_;
    Kind kind_;
    qsizetype cursorBefore_;
    qsizetype anchorBefore_;
};

} // namespace quillmark::textbox
