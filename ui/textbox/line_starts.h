#pragma once

#include <QtGlobal>
#include <vector>

namespace quillmark::textbox {

// Where lines start in a run of units: behind every LF, and behind every CR
// that no LF follows (a CR LF ends its line at the LF).
//
// Appends to `out`, in order and each plus `offset`, the position behind
// every such line end among units[0, length). `hasNext` says whether
// units[length] may be read, to tell a CR at the end of the run from the CR
// of a CR LF; without it, a CR there ends a line.
//
// The units are compared a block at a time, counted first so that `out`
// grows once, and stored without a branch per line end: a text of a million
// short lines costs little more than one of none.
void appendLineStarts(const uchar* units, qsizetype length, bool hasNext, qsizetype offset,
                      std::vector<qsizetype>& out);
void appendLineStarts(const char16_t* units, qsizetype length, bool hasNext, qsizetype offset,
                      std::vector<qsizetype>& out);

} // namespace quillmark::textbox
