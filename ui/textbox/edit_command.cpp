#include "ui/textbox/edit_command.h"

#include "ui/textbox/text_box.h"

namespace quillmark::textbox {

EditCommand::EditCommand(TextBox& box, qsizetype pos, QString removed, QString inserted, Kind kind)
    : box_(box), pos_(pos), removed_(std::move(removed)), inserted_(std::move(inserted)),
      kind_(kind), cursorBefore_(box.cursorPosition()), anchorBefore_(box.anchorPosition()),
      insertedAt_(box.unitsInserted_) {
    box.unitsInserted_ += inserted_.size();
}

void EditCommand::redo() {
    box_.applyReplace(pos_, removed_.size(), inserted_);
    box_.setCursorPosition(pos_ + inserted_.size());
}

void EditCommand::undo() {
    box_.applyReplace(pos_, inserted_.size(), removed_);
    box_.setCursorPosition(pos_ + removed_.size());
}

bool EditCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const EditCommand*>(other); // same id, same class
    switch (kind_) {
    case kTyping:
    case kInsert:
        if (next->kind_ != kTyping || next->pos_ != pos_ + inserted_.size() ||
            next->insertedAt_ != insertedAt_ + inserted_.size() || inserted_.isEmpty() ||
            isLineBreakUnit(inserted_.back())) {
            return false;
        }
        inserted_ += next->inserted_;
        return true;
    case kBackspace:
        if (next->pos_ + next->removed_.size() != pos_) {
            return false;
        }
        pos_ = next->pos_;
        removed_.prepend(next->removed_);
        return true;
    case kDelete:
        if (next->pos_ != pos_) {
            return false;
        }
        removed_ += next->removed_;
        return true;
    case kOther:
        break;
    }
    return false;
}

} // namespace quillmark::textbox
