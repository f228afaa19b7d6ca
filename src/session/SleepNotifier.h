#pragma once
// Tells when the machine is about to sleep and when it woke: logind's PrepareForSleep(true) and
// PrepareForSleep(false) on the system bus. Without a system bus (containers, CI) it simply
// never reports.
#include <QDBusConnection>
#include <QObject>

namespace selvo {

class SleepNotifier : public QObject {
    Q_OBJECT
  public:
    // Listens on the system bus.
    explicit SleepNotifier(QObject* parent = nullptr);
    // Listens on the given bus (tests use a private one).
    SleepNotifier(const QDBusConnection& bus, QObject* parent = nullptr);

    // Whether the subscription is in place.
    bool listening() const { return listening_; }

  signals:
    void willSleep();
    // Timers of the event loop stood still while the machine slept.
    void woke();

  private slots:
    void onPrepareForSleep(bool start);

  private:
    bool listening_ = false;
};

} // namespace selvo
