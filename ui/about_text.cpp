#include "ui/about_text.h"

#include <string>

namespace quillmark::ui {

namespace {

// The values of the About page. Change them here; the layout below keeps the
// banner lines and the colon column.
constexpr std::u16string_view kTitle = u"QUILLMARK VER 1.0";
constexpr std::u16string_view kApp = u"Quillmark";
constexpr std::u16string_view kCode = u"ver 1.0";
constexpr std::u16string_view kAuthor = u"The Quillmark developers";
constexpr std::u16string_view kMachine = u"Debian 12, x86_64";
constexpr std::u16string_view kContact1 = u"[Doc] README.md";
constexpr std::u16string_view kContact2 = u"[Lic] LICENSE (MIT)";
constexpr std::u16string_view kIdea = u"The Quillmark developers";
constexpr std::u16string_view kNotice = u"Free software under the MIT License.";

constexpr std::u16string_view kLineEnd = u"\r\n";
constexpr std::size_t kBannerWidth = 54;
constexpr std::size_t kLabelWidth = 11; // the colon stands in column 14

void addLine(std::u16string& text, std::u16string_view line) {
    text += line;
    text += kLineEnd;
}

void addBanner(std::u16string& text) {
    addLine(text, std::u16string(kBannerWidth, u'='));
}

void addIndented(std::u16string& text, std::size_t spaces, std::u16string_view value) {
    addLine(text, std::u16string(spaces, u' ') + std::u16string(value));
}

// Two spaces, the label filled to 11 characters, a colon, a space, the value.
void addLabelled(std::u16string& text, std::u16string_view label, std::u16string_view value) {
    std::u16string line = u"  ";
    line += label;
    line.append(kLabelWidth - label.size(), u' ');
    line += u": ";
    line += value;
    addLine(text, line);
}

std::u16string buildAboutText() {
    std::u16string text;
    addBanner(text);
    addLine(text, std::u16string(13, u' ') + std::u16string(kTitle) + std::u16string(16, u' '));
    addBanner(text);
    addLine(text, u"");
    addLabelled(text, u"App", std::u16string(kApp) + std::u16string(14, u' '));
    addLabelled(text, u"Code", kCode);
    addLabelled(text, u"Author", kAuthor);
    addLabelled(text, u"Machine", kMachine);
    addLabelled(text, u"About", kContact1);
    addIndented(text, 15, kContact2); // under the first contact, in the value column
    addLabelled(text, u"Based Idea", kIdea);
    addLine(text, u"");
    addBanner(text);
    addIndented(text, 7, kNotice);
    addBanner(text);
    return text;
}

} // namespace

std::u16string_view aboutText() {
    static const std::u16string text = buildAboutText();
    return text;
}

} // namespace quillmark::ui
