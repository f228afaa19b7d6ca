#pragma once
// Where the covers go as PNG files for the desktop to read: a folder only this user can enter,
// under the runtime directory, emptied again when the display is withdrawn.
#include "adaptation/CoverArt.h"

#include <QSet>
#include <QString>

namespace selvo {

class CoverArtFolder {
  public:
    // `path` is made on first use with mode 0700; one that exists must be a directory of this
    // user (never a link), and is narrowed to 0700.
    explicit CoverArtFolder(QString path);
    ~CoverArtFolder();
    CoverArtFolder(const CoverArtFolder&) = delete;
    CoverArtFolder& operator=(const CoverArtFolder&) = delete;

    // "<runtime directory>/selvo-covers"; empty when the system names no runtime directory.
    static QString defaultPath();

    // The file address of the cover as "cover-<key>.png", written when it is not on disk yet;
    // empty when the folder is unsafe or the file cannot be written.
    QString publish(const CoverArtwork& artwork);
    // Removes the files written here.
    void clear();

    const QString& path() const { return path_; }

  private:
    bool ready();

    QString path_;
    bool checked_ = false;
    bool safe_ = false;
    QSet<QString> written_; // file paths
};

} // namespace selvo
