#pragma once
// The manual-night sheet: going to bed and getting up, a note, and whether the span can be
// saved (end after start, at most 48 hours). Made afresh for each opening of the sheet, for the
// night whose morning the sleep window has selected.
#include "sleep/LocalCalendar.h"
#include "sleep/SleepStore.h"
#include "ui/sleep/SleepDateTime.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class ManualNightModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the sleep window")
    Q_PROPERTY(selvo::SleepDateTime* start READ start CONSTANT)
    Q_PROPERTY(selvo::SleepDateTime* end READ end CONSTANT)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY validChanged)

  public:
    // 23:30 on the day before the morning and 07:30 on the morning's day.
    ManualNightModel(SleepStore& store, SleepTime morning, const LocalCalendar& calendar,
                     const QLocale& locale, QObject* parent = nullptr);

    SleepDateTime* start() { return &start_; }
    SleepDateTime* end() { return &end_; }
    const QString& note() const { return note_; }
    void setNote(const QString& note);
    bool valid() const;

    // Adds the night to the diary (the store checks it again) and asks to close the sheet.
    Q_INVOKABLE void save();
    // Asks to close the sheet; nothing is stored.
    Q_INVOKABLE void cancel() { emit finished(); }

  signals:
    void noteChanged();
    void validChanged();
    void finished();

  private:
    SleepStore& store_;
    SleepDateTime start_;
    SleepDateTime end_;
    QString note_;
    bool valid_ = false;
};

} // namespace selvo
