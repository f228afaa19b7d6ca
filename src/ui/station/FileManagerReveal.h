#pragma once
// "Поделиться WAV" on the Linux desktop, which has no sharing service: the finished file is
// shown selected in the desktop's file manager through the FileManager1 interface on the
// session bus; where no file manager answers, its folder opens with the desktop's handler; where
// that fails too, `failed` says so, so that the listener learns where the file is.
#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace selvo {

class FileManagerReveal : public QObject {
    Q_OBJECT

  public:
    explicit FileManagerReveal(QDBusConnection bus = QDBusConnection::sessionBus(),
                               QObject* parent = nullptr);

    // Returns at once; the file manager is asked without waiting for it.
    void show(const QString& path);

  signals:
    // Neither the file manager nor the desktop's handler for folders could show `path`.
    void failed(const QString& path);

  private:
    void openFolder(const QString& path);

    QDBusConnection bus_;
};

} // namespace selvo
