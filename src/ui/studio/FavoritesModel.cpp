/*
 * Lists the saved favourites and forwards the listener's actions on them to the session. The model
 * holds its own copy of the list in rows_, because views must be told of each change as it is made
 * to the rows they see. Actions do not touch that copy: the session changes its list,
 * favoritesChanged follows, and follow() brings the copy in line step by step.
 */
#include "ui/studio/FavoritesModel.h"

#include "model/Text.h"
#include "session/Session.h"
#include "ui/shell/FileDialogs.h"

#include <QPointer>
#include <QUrl>

namespace selvo {

namespace {

// A favourite leaves as a mix file of the application's own extension.
FileType exportType() {
    return {QStringLiteral("Миксы Selvo"), {QStringLiteral("selvo")}};
}

// The search starts at `from` because entries before it are already paired off; an earlier
// duplicate of the id must not count.
bool containsId(const QList<Favorite>& list, qsizetype from, const QUuid& id) {
    for (qsizetype k = from; k < list.size(); ++k)
        if (list[k].id == id) return true;
    return false;
}

} // namespace

QString FavoritesModel::exportTitle() {
    return QStringLiteral("Экспорт микса «Selvo»");
}

// The copy starts equal to the session's list, giving follow() a base to compare with.
FavoritesModel::FavoritesModel(Session& session, FileDialogs& dialogs, QObject* parent)
    : QAbstractListModel(parent), session_(session), dialogs_(dialogs), rows_(session.favorites()) {
    connect(&session_, &Session::favoritesChanged, this, &FavoritesModel::follow);
}

int FavoritesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant FavoritesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.parent().isValid() || !valid(index.row())) return {};
    const Favorite& f = rows_[index.row()];
    switch (role) {
    case IdRole:
        return f.id.toString(QUuid::WithoutBraces);
    case NameRole:
    case Qt::DisplayRole:
        return f.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> FavoritesModel::roleNames() const {
    return {{IdRole, "favoriteId"}, {NameRole, "name"}};
}

// Walks both lists together; before each step the first i rows already equal the first j entries
// of the session's list, and i equals j. From A, B, C to A, C, D: A matches, B is absent from the
// new list and is removed, C matches, and D is appended after the loop. From A, B to B, A both ids
// are still present on the other side, so the rows are reset.
void FavoritesModel::follow() {
    const bool wasEmpty = rows_.isEmpty();
    const QList<Favorite>& next = session_.favorites();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < rows_.size() && j < next.size()) {
        if (rows_[i].id == next[j].id) {
            // Same id with other contents is an edit in place, such as a new name: only the data
            // is announced and the row stays.
            if (!(rows_[i] == next[j])) {
                rows_[i] = next[j];
                emit dataChanged(index(int(i)), index(int(i)));
            }
            ++i;
            ++j;
        } else if (!containsId(next, j, rows_[i].id)) {
            beginRemoveRows({}, int(i), int(i));
            rows_.removeAt(i);
            endRemoveRows();
        } else if (!containsId(rows_, i, next[j].id)) {
            beginInsertRows({}, int(i), int(i));
            rows_.insert(i, next[j]);
            endInsertRows();
            ++i;
            ++j;
        } else {
            // The order changed: nothing here moves rows, so the list starts over.
            beginResetModel();
            rows_ = next;
            endResetModel();
            i = j = rows_.size();
        }
    }
    // The session's list ran out first, so the remaining rows are gone. From A, B, C to A, i is 1
    // and rows 1 to 2 are removed together.
    if (i < rows_.size()) {
        beginRemoveRows({}, int(i), int(rows_.size() - 1));
        rows_.remove(i, rows_.size() - i);
        endRemoveRows();
    }
    if (j < next.size()) {
        // The last index counts the entries still to come: with 2 rows, 5 entries and j at 2, rows
        // 2 to 4 are inserted.
        beginInsertRows({}, int(rows_.size()), int(rows_.size() + next.size() - j - 1));
        rows_.append(next.mid(j));
        endInsertRows();
    }
    if (wasEmpty != rows_.isEmpty()) emit emptyChanged();
}

void FavoritesModel::save() {
    session_.saveFavorite();
}

void FavoritesModel::importMix() {
    // The callback holds a guarded pointer to the session and nothing of the model, so an answer
    // that comes after either has gone does no harm.
    QPointer<Session> session(&session_);
    dialogs_.open(mixImportRequest(), [session](const QString& path) {
        if (session) session->importRecipe(QUrl::fromLocalFile(path));
    });
}

void FavoritesModel::rename(int row, const QString& name) {
    if (!valid(row)) return;
    // The favourite at this place, as the field shows it; the session stores the whole list.
    QList<Favorite> list = session_.favorites();
    // The row number is trusted only if the session has the same favourite at that place. If the
    // two lists differ for the moment, the text is dropped rather than given to another favourite.
    if (row >= list.size() || list[row].id != rows_[row].id) return;
    list[row].name = oneLineText(name);
    session_.setFavorites(list);
}

void FavoritesModel::play(int row) {
    if (valid(row)) session_.loadFavorite(rows_[row]);
}

void FavoritesModel::exportMix(int row) {
    if (!valid(row)) return;
    FileDialogRequest request;
    request.title = exportTitle();
    request.types = {exportType()};
    request.suggestedName = Session::suggestedExportName(rows_[row]);
    // The favourite as it was when the dialog opened; the session may be gone when it closes.
    QPointer<Session> session(&session_);
    dialogs_.save(request, [session, favorite = rows_[row]](const QString& path) {
        if (session) session->exportFavorite(favorite, QUrl::fromLocalFile(path));
    });
}

void FavoritesModel::remove(int row) {
    if (valid(row)) session_.removeFavorite(rows_[row].id);
}

} // namespace selvo
