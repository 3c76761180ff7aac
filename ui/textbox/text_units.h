#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <utility>

namespace quillmark::textbox {

// Text in one of two widths: one byte a unit while every unit is below
// U+0100 (the unit is then the Latin-1 byte), two bytes a unit (UTF-16)
// otherwise. Positions count units in both, so a position means the same in
// either width.

// A piece of text read where it is held, in either width.
class TextView {
  public:
    constexpr TextView() = default;
    TextView(QStringView wide) : data_(wide.data()), size_(wide.size()), wide_(true) {}
    TextView(const QString& wide) : TextView(QStringView(wide)) {}
    TextView(QLatin1StringView narrow) : data_(narrow.data()), size_(narrow.size()), wide_(false) {}

    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    bool isWide() const { return wide_; }

    // The units, in the width the view has.
    const uchar* narrow() const { return static_cast<const uchar*>(data_); }
    const char16_t* wide() const { return static_cast<const char16_t*>(data_); }
    QLatin1StringView latin1() const {
        return QLatin1StringView(static_cast<const char*>(data_), size_);
    }
    QStringView utf16() const { return QStringView(wide(), size_); }

    QChar operator[](qsizetype at) const {
        return QChar(wide_ ? wide()[at] : char16_t{narrow()[at]});
    }
    QChar back() const { return (*this)[size_ - 1]; }
    TextView sliced(qsizetype from, qsizetype count) const {
        return wide_ ? TextView(utf16().sliced(from, count))
                     : TextView(latin1().sliced(from, count));
    }
    TextView sliced(qsizetype from) const { return sliced(from, size_ - from); }

    // A UTF-16 copy.
    QString toString() const { return wide_ ? utf16().toString() : QString(latin1()); }
    // The units as UTF-16: the view itself when it is wide, else widened into
    // `scratch` (for Qt's classes that read UTF-16 only; meant for pieces of
    // a few thousand units).
    QStringView asUtf16(QString& scratch) const {
        if (wide_) {
            return utf16();
        }
        scratch = QString(latin1());
        return scratch;
    }

    // Calls `read` with a pointer to the units (const uchar* or const
    // char16_t*) and their count: one loop for each width, no test a unit.
    template <typename Read> decltype(auto) visit(Read&& read) const {
        return wide_ ? std::forward<Read>(read)(wide(), size_)
                     : std::forward<Read>(read)(narrow(), size_);
    }

    friend bool operator==(TextView a, TextView b);

  private:
    const void* data_ = nullptr;
    qsizetype size_ = 0;
    bool wide_ = false;
};

// Whether every unit is below U+0100, so that the text fits one byte a unit.
bool fitsNarrow(QStringView text);
bool fitsNarrow(TextView text);

// A text held in either width. The arrays are Qt's, shared on copy.
class UnitText {
  public:
    UnitText() = default;
    // Keeps the UTF-16 array as it is (wide), with no copy.
    UnitText(QString wide) : wide_(std::move(wide)), isWide_(true) {}
    explicit UnitText(TextView text);
    // One byte a unit: Latin-1.
    static UnitText fromNarrow(QByteArray latin1);
    // Narrow when every unit fits, wide (the array kept) otherwise.
    static UnitText compact(QString text);

    qsizetype size() const { return isWide_ ? wide_.size() : narrow_.size(); }
    bool isEmpty() const { return size() == 0; }
    bool isWide() const { return isWide_; }
    TextView view() const {
        return isWide_ ? TextView(wide_) : TextView(QLatin1StringView(narrow_));
    }
    // The UTF-16 text: the array itself when wide, a widened copy when narrow.
    QString toString() const { return isWide_ ? wide_ : QString(QLatin1StringView(narrow_)); }

    // The arrays, as they are held.
    const QByteArray& narrowArray() const { return narrow_; }
    const QString& wideArray() const { return wide_; }

    // Joins `other` to the end or the start; the result is wide when either is.
    void append(const UnitText& other);
    void prepend(const UnitText& other);

  private:
    QByteArray narrow_;
    QString wide_;
    bool isWide_ = false;
};

// Latin-1 units widened, or UTF-16 units that fit narrowed, into `out`.
void widenUnits(const uchar* from, qsizetype count, char16_t* out);
void narrowUnits(const char16_t* from, qsizetype count, uchar* out);

} // namespace quillmark::textbox
