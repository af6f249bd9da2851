/*
 * Recognises a spoken name near the start of a transcript. The text is first reduced to a few
 * plain words, so that case, accents and punctuation no longer matter, and up to three of them are
 * then matched against two small patterns.
 */
#include "speech/kleos.h"

#include <QList>
#include <QString>
#include <regex>

namespace orvane {

namespace {

// Accented small letters and the plain letter each one stands for.
char32_t folded(char32_t c) {
    switch (c) {
    case U'à':
    case U'á':
    case U'â':
    case U'ã':
    case U'ä':
    case U'å': return U'a';
    case U'ç': return U'c';
    case U'è':
    case U'é':
    case U'ê':
    case U'ë': return U'e';
    case U'ì':
    case U'í':
    case U'î':
    case U'ï': return U'i';
    case U'ñ': return U'n';
    case U'ò':
    case U'ó':
    case U'ô':
    case U'õ':
    case U'ö': return U'o';
    case U'ù':
    case U'ú':
    case U'û':
    case U'ü': return U'u';
    case U'ý':
    case U'ÿ': return U'y';
    default: return c;
    }
}

bool isPlain(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9'); }

// Built once on first use, as compiling a regex is slow compared with matching. Accepts "kleos"
// and "clyas" but not "kleo", since the final s is required.
const std::regex& wakeWord() {
    static const std::regex pattern("^[kc]l[eiy][oa]u?s$", std::regex::optimize);
    return pattern;
}

const std::regex& wakeWordSplit() {
    static const std::regex pattern("^[kc]l[ei]$", std::regex::optimize);
    return pattern;
}

}  // namespace

std::vector<std::string> plainWords(std::string_view text, std::size_t limit) {
    std::vector<std::string> words;
    if (limit == 0) return words;
    // Lower-casing comes first because `folded` and `isPlain` know small letters only.
    const QString lower = QString::fromUtf8(text.data(), qsizetype(text.size())).toLower();
    std::string word;
    for (const uint code : lower.toUcs4()) {
        auto c = char32_t(code);
        if (c == U'\'' || c == U'\u2019') continue;  // joins the letters on either side
        c = folded(c);
        if (isPlain(c)) {
            word.push_back(char(c));
            continue;
        }
        if (!word.empty()) {
            words.push_back(std::move(word));
            // A moved-from string has unspecified content, so it is emptied before the next word.
            word.clear();
            if (words.size() == limit) return words;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

bool startsWithKleos(std::string_view text) {
    // Four words, though the name must start within three: in "so hey kle os" the first half is
    // the third word and its "os" the fourth.
    const auto words = plainWords(text, 4);
    for (std::size_t i = 0; i < words.size() && i < 3; ++i) {
        if (std::regex_match(words[i], wakeWord())) return true;
        if (std::regex_match(words[i], wakeWordSplit()) && i + 1 < words.size() && words[i + 1] == "os") return true;
    }
    return false;
}

}  // namespace orvane
