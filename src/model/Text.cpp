/*
 * Measures, cuts, flattens and compares text. Cutting and counting walk grapheme boundaries, while
 * equality and order both rest on the composed form (NFC).
 */
#include "model/Text.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace selvo {

int graphemeCount(const QString& s) {
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    int n = 0;
    // Each boundary found ends one cluster; an empty text has none and counts 0.
    while (f.toNextBoundary() != -1)
        ++n;
    return n;
}

QString leftGraphemes(const QString& s, int limit) {
    if (limit <= 0) return {};
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    int n = 0;
    qsizetype pos = 0;
    while (n < limit) {
        const qsizetype next = f.toNextBoundary();
        // The text ran out before the limit, so nothing is cut.
        if (next == -1) return s;
        pos = next;
        ++n;
    }
    return s.left(pos);
}

// Trimming comes first so leading blanks don't use up the limit. The cut can still leave a blank
// at the end: "ab cd" with limit 3 gives "ab ".
QString trimmedName(const QString& s, int limit) {
    return leftGraphemes(s.trimmed(), limit);
}

QString oneLineText(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        switch (c) {
        case u'\r':
            // Skips the LF of a CR LF pair, so "a\r\nb" becomes "a b" with one space.
            if (i + 1 < s.size() && s[i + 1] == u'\n') ++i;
            out += u' ';
            break;
        case u'\n':
        case u'\t':
        case u'\v':
        case u'\f':
        case u'\u0085': // next line
        case u'\u2028': // line separator
        case u'\u2029': // paragraph separator
            out += u' ';
            break;
        default:
            out += QChar(c);
        }
    }
    return out;
}

bool sameText(const QString& a, const QString& b) {
    // Identical texts skip the cost of normalising.
    if (a == b) return true;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool plainTextLess(const QString& a, const QString& b) {
    return plainTextKey(a) < plainTextKey(b);
}

// U+FF5E sorts before U+1F600 here, although the latter's first UTF-16 unit, D83D, is the smaller.
std::u32string plainTextKey(const QString& s) {
    // UTF-16 order differs from scalar order only above the surrogates, so compare scalars.
    const QList<uint> scalars = s.normalized(QString::NormalizationForm_C).toUcs4();
    return std::u32string(scalars.begin(), scalars.end());
}

} // namespace selvo
