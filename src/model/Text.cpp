#include "model/Text.h"

#include <QTextBoundaryFinder>

namespace selvo {

int graphemeCount(const QString& s) {
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    int n = 0;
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
        if (next == -1) return s;
        pos = next;
        ++n;
    }
    return s.left(pos);
}

QString trimmedName(const QString& s, int limit) {
    return leftGraphemes(s.trimmed(), limit);
}

} // namespace selvo
