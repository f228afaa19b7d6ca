#pragma once
// One editable moment of the manual-night form, shown and changed as a calendar day, an hour and
// a minute of the local clock. A time that a clock change skips becomes the next one that exists.
#include "sleep/LocalCalendar.h"
#include "ui/shell/PropertyNotifier.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class SleepDateTime : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the manual-night form")
    Q_PROPERTY(QString dateText READ dateText NOTIFY dateTextChanged)
    Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY hourChanged)
    Q_PROPERTY(int minute READ minute WRITE setMinute NOTIFY minuteChanged)
    Q_PROPERTY(QString accessibleText READ accessibleText NOTIFY accessibleTextChanged)

  public:
    SleepDateTime(SleepTime moment, const LocalCalendar& calendar, const QLocale& locale,
                  QObject* parent = nullptr);

    SleepTime moment() const { return moment_; }
    void setMoment(SleepTime t);

    // "14 декабря 2026".
    QString dateText() const;
    int hour() const;
    void setHour(int hour);
    int minute() const;
    void setMinute(int minute);
    // "14 декабря 2026, 23:30".
    QString accessibleText() const;

    // Moves the calendar day, keeping the time of day.
    Q_INVOKABLE void stepDay(int days);

  signals:
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void dateTextChanged();
    void hourChanged();
    void minuteChanged();
    void accessibleTextChanged();

  private:
    QDateTime local() const { return calendar_.local(moment_); }
    void setWallClock(QDate date, QTime time);

    SleepTime moment_;
    LocalCalendar calendar_;
    QLocale locale_;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &SleepDateTime::changed, &SleepDateTime::publish};
};

} // namespace selvo
