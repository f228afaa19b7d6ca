#pragma once
// Length limits on names count what a user sees as one character (a grapheme cluster), so an
// emoji or a letter with a combining accent counts once and is never cut in half.
#include <QString>
#include <string>

namespace selvo {

int graphemeCount(const QString& s);
// The first `limit` user-perceived characters of `s`.
QString leftGraphemes(const QString& s, int limit);
// Trimmed of white space at both ends, then cut to `limit` user-perceived characters.
QString trimmedName(const QString& s, int limit);
// What a one-line field keeps of a typed or pasted text: every line break (CR LF as one) and
// every tab becomes one space; nothing else changes, so spaces being typed stay.
QString oneLineText(const QString& s);

// Canonical equivalence: both texts in their composed form, compared scalar by scalar.
bool sameText(const QString& a, const QString& b);
// Plain character order: the Unicode scalars of the composed forms one by one, the first
// difference deciding and a prefix first.
bool plainTextLess(const QString& a, const QString& b);
// The key of that order, for sorting many texts: keys compare as the texts do, and
// canonically equivalent texts have equal keys.
std::u32string plainTextKey(const QString& s);

} // namespace selvo
