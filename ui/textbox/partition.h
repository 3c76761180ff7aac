#pragma once

#include "ui/textbox/split_vector.h"

#include <QtGlobal>
#include <vector>

namespace quillmark::textbox {

// Ascending positions in a text (where its lines start, where the rows of a
// long line start), kept so that an edit costs the same wherever it is.
//
// The positions are a split vector, and an edit's shift of every position
// behind it is not added to each of them at once: the positions after
// `stepIndex_` are known to lack `stepLength_`, and the shift is carried over
// to them only as far as later edits need it (near the last edit, a few of
// them). As editor components keep their line starts.
class Partition {
  public:
    // One position, 0: the line starts of an empty text.
    static Partition startingAtZero() {
        Partition zero;
        zero.push_back(0);
        return zero;
    }
    // The ascending positions given, taken as they are (no copy).
    static Partition of(std::vector<qsizetype>&& positions) {
        Partition taken;
        taken.positions_ = SplitVector<qsizetype>(std::move(positions));
        return taken;
    }

    qsizetype count() const { return positions_.size(); }
    bool empty() const { return positions_.empty(); }
    qsizetype operator[](qsizetype index) const {
        const qsizetype stored = positions_[index];
        return index > stepIndex_ ? stored + stepLength_ : stored;
    }
    qsizetype back() const { return (*this)[count() - 1]; }
    // The last index whose position is at or before `pos`; -1 for none.
    qsizetype lastAtOrBefore(qsizetype pos) const;

    void clear();
    void push_back(qsizetype pos) { insert(count(), pos); }
    // `pos` as the position at `index`, before the one that was there.
    void insert(qsizetype index, qsizetype pos);
    void insert(qsizetype index, const std::vector<qsizetype>& positions);
    void remove(qsizetype first, qsizetype removed);
    void truncate(qsizetype kept) { remove(kept, count() - kept); }
    // The positions after `index` move by `delta`.
    void shiftAfter(qsizetype index, qsizetype delta);

  private:
    void applyStepTo(qsizetype index);
    void stepBackTo(qsizetype index);
    // Makes every position at `index` and before it real: where new ones go.
    void settleBefore(qsizetype index);

    SplitVector<qsizetype> positions_;
    qsizetype stepIndex_ = 0; // the positions after it lack stepLength_
    qsizetype stepLength_ = 0;
};

} // namespace quillmark::textbox
