#pragma once
// The studio's "Моё" tab: the saved sounds as a list, one row per favourite in the session's
// order, keyed by its id so that a row keeps its place and its delegate while it is renamed.
// Saving, importing, playing, exporting, renaming and removing all go to the session; the mix
// file dialogs go through the application's file dialogs.
#include "session/Favorite.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class FileDialogs;
class Session;

class FavoritesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)

  public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole };

    // The export dialog's title.
    static QString exportTitle();

    // The dialogs outlive the model.
    FavoritesModel(Session& session, FileDialogs& dialogs, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool empty() const { return rows_.isEmpty(); }

    // "Сохранить текущий микс": the sound as heard, at the end of the list.
    Q_INVOKABLE void save();
    // "Импортировать .selvo": the open dialog of mix files; the file chosen is imported.
    Q_INVOKABLE void importMix();
    // Every keystroke of a row's name: that favourite takes the text as it stands, an empty
    // one included, on one line (line breaks and tabs become spaces).
    Q_INVOKABLE void rename(int row, const QString& name);
    // "Включить".
    Q_INVOKABLE void play(int row);
    // The save dialog, proposing the favourite's name; the file is written where the listener
    // agrees.
    Q_INVOKABLE void exportMix(int row);
    // Every favourite with this row's id.
    Q_INVOKABLE void remove(int row);

  signals:
    void emptyChanged();

  private:
    // Brings the rows in line with the session's list: rows that stay keep their place, rows
    // that went are removed and new ones inserted where they stand.
    void follow();
    bool valid(int row) const { return row >= 0 && row < rows_.size(); }

    Session& session_;
    FileDialogs& dialogs_;
    QList<Favorite> rows_;
};

} // namespace selvo
