#pragma once
// "Поделиться WAV" on the Linux desktop, which has no sharing service: the finished file is
// shown selected in the desktop's file manager through the FileManager1 interface on the
// session bus; where no file manager answers, its folder opens with the desktop's handler.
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

  private:
    QDBusConnection bus_;
};

} // namespace selvo
