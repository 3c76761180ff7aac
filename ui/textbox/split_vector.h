#pragma once

#include <QtGlobal>
#include <algorithm>
#include <iterator>
#include <vector>

namespace quillmark::textbox {

// A vector with a gap at the place last edited: inserting or erasing there
// costs the elements inserted or erased, and moving the gap costs the
// elements between its old and its new place, never the whole vector. Edits
// that follow one another at nearby places (typing, Enter, Backspace) are
// therefore constant in time.
//
// Elements in the gap are default-constructed placeholders; T needs only to
// be movable and default-constructible.
template <typename T> class SplitVector {
  public:
    SplitVector() = default;
    // The elements of `elements`, taken as they are (no copy), the gap at the end.
    explicit SplitVector(std::vector<T>&& elements)
        : body_(std::move(elements)), gapStart_(static_cast<qsizetype>(body_.size())) {}

    qsizetype size() const { return static_cast<qsizetype>(body_.size()) - gapLength_; }
    bool empty() const { return size() == 0; }

    T& operator[](qsizetype at) { return body_[physical(at)]; }
    const T& operator[](qsizetype at) const { return body_[physical(at)]; }

    void clear() {
        body_.clear();
        gapStart_ = 0;
        gapLength_ = 0;
    }
    // `count` default elements and nothing else, in one pass, in the room the
    // vector had (memory already in use costs no page faults).
    void assignDefault(qsizetype count) {
        body_.clear();
        body_.resize(static_cast<std::size_t>(count));
        gapStart_ = count;
        gapLength_ = 0;
    }

    // `count` default elements at `at`.
    void insertDefault(qsizetype at, qsizetype count) {
        if (count <= 0) {
            return;
        }
        makeRoom(at, count);
        for (qsizetype i = 0; i < count; ++i) {
            body_[static_cast<std::size_t>(gapStart_ + i)] = T{}; // not a moved-from leftover
        }
        gapStart_ += count;
        gapLength_ -= count;
    }
    void insert(qsizetype at, T value) {
        makeRoom(at, 1);
        body_[static_cast<std::size_t>(gapStart_)] = std::move(value);
        ++gapStart_;
        --gapLength_;
    }
    void push_back(T value) { insert(size(), std::move(value)); }
    // Copies of [first, last) at `at`.
    template <typename It> void insert(qsizetype at, It first, It last) {
        const auto count = static_cast<qsizetype>(std::distance(first, last));
        if (count <= 0) {
            return;
        }
        makeRoom(at, count);
        std::copy(first, last, body_.begin() + gapStart_);
        gapStart_ += count;
        gapLength_ -= count;
    }

    void erase(qsizetype at, qsizetype count) {
        if (count <= 0) {
            return;
        }
        moveGapTo(at);
        for (qsizetype i = 0; i < count; ++i) {
            body_[static_cast<std::size_t>(gapStart_ + gapLength_ + i)] = T{};
        }
        gapLength_ += count;
    }

  private:
    std::size_t physical(qsizetype at) const {
        return static_cast<std::size_t>(at < gapStart_ ? at : at + gapLength_);
    }

    void moveGapTo(qsizetype at) {
        const auto begin = body_.begin();
        if (at < gapStart_) {
            // Elements [at, gapStart) go behind the gap.
            std::move_backward(begin + at, begin + gapStart_, begin + gapStart_ + gapLength_);
        } else if (at > gapStart_) {
            // Elements [gapEnd, at + gapLength) go before it.
            std::move(begin + gapStart_ + gapLength_, begin + at + gapLength_, begin + gapStart_);
        }
        gapStart_ = at;
    }

    void makeRoom(qsizetype at, qsizetype count) {
        if (gapLength_ < count) {
            // Grow by half the size at least, so that growing is rare.
            moveGapTo(size());
            const qsizetype grow = std::max<qsizetype>(count - gapLength_, size() / 2 + 8);
            body_.resize(body_.size() + static_cast<std::size_t>(grow));
            gapLength_ += grow;
        }
        moveGapTo(at);
    }

    std::vector<T> body_;
    qsizetype gapStart_ = 0;
    qsizetype gapLength_ = 0;
};

} // namespace quillmark::textbox
