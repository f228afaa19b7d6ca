#pragma once
// The sleep window over one sleep log: the month calendar with its day marks, the selected
// night's phase chart per source with totals and legend, its diary nights and listening records,
// the import of a health export and the manual-night sheet. One per presentation; the QML only
// shows what this holds and forwards the user's actions.
#include "sleep/LocalCalendar.h"
#include "sleep/SleepNight.h"
#include "sleep/SleepStore.h"
#include "ui/shell/FileDialogs.h"
#include "ui/sleep/ManualNightModel.h"
#include "ui/sleep/SleepChartModel.h"
#include "ui/sleep/SleepViewState.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace selvo {

class SleepWindowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made when the sleep window opens")
    // The calendar.
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged)
    // One map per cell: blank, day, selected, today, sleep, listening, accessibleName.
    Q_PROPERTY(QVariantList days READ days NOTIFY monthChanged)
    Q_PROPERTY(QString selectedDateText READ selectedDateText NOTIFY nightChanged)
    // The selected night.
    Q_PROPERTY(QString nightTitle READ nightTitle NOTIFY nightChanged)
    Q_PROPERTY(QStringList sources READ sources NOTIFY nightChanged)
    Q_PROPERTY(QString source READ source NOTIFY nightChanged)
    // A SleepChartModel of the night's segments, for the chart item.
    Q_PROPERTY(QVariant chart READ chart NOTIFY nightChanged)
    Q_PROPERTY(QString chartStart READ chartStart NOTIFY nightChanged)
    Q_PROPERTY(QString chartEnd READ chartEnd NOTIFY nightChanged)
    Q_PROPERTY(QString sleepTotal READ sleepTotal NOTIFY nightChanged)
    // One map per stage that occurs: label, color, total.
    Q_PROPERTY(QVariantList legend READ legend NOTIFY nightChanged)
    // One map per diary night: line, note.
    Q_PROPERTY(QVariantList diary READ diary NOTIFY nightChanged)
    // One map per listening record: line, duration, active.
    Q_PROPERTY(QVariantList listening READ listening NOTIFY nightChanged)
    // The store.
    Q_PROPERTY(bool importing READ importing NOTIFY storeStateChanged)
    Q_PROPERTY(double importProgress READ importProgress NOTIFY storeStateChanged)
    Q_PROPERTY(bool importOpen READ importOpen NOTIFY storeStateChanged)
    Q_PROPERTY(QString message READ message NOTIFY storeStateChanged)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY storeStateChanged)
    // The manual-night sheet while it is open, else null.
    Q_PROPERTY(selvo::ManualNightModel* manual READ manual NOTIFY manualChanged)

  public:
    using Clock = std::function<SleepTime()>;

    // Opens on today's night and the current month, with no source chosen. The import asks
    // `dialogs` for the export.
    SleepWindowModel(SleepStore& store, FileDialogs& dialogs, const LocalCalendar& calendar,
                     Clock now, QObject* parent = nullptr);

    SleepViewState& state() { return state_; }
    const LocalCalendar& calendar() const { return calendar_; }
    SleepNight night() const { return {state_.selected(), calendar_}; }

    // Blanks before the first day (Monday first), then every day of the shown month.
    QList<std::optional<QDate>> monthDays() const;
    // The chosen source if the night has it, else the night's first one, else empty.
    QString source() const { return source_; }
    // The night's segments of that source, cut to the night and normalised.
    const QList<SleepSegment>& segments() const { return segments_; }

    QString monthTitle() const { return monthTitle_; }
    QVariantList days() const { return days_; }
    QString selectedDateText() const;
    QString nightTitle() const { return nightTitle_; }
    QStringList sources() const { return sources_; }
    QVariant chart() const { return QVariant::fromValue(SleepChartModel(segments_)); }
    QString chartStart() const { return chartStart_; }
    QString chartEnd() const { return chartEnd_; }
    QString sleepTotal() const { return sleepTotal_; }
    QVariantList legend() const { return legend_; }
    QVariantList diary() const { return diary_; }
    QVariantList listening() const { return listening_; }
    bool importing() const { return store_.importing(); }
    double importProgress() const { return store_.importProgress(); }
    bool importOpen() const { return state_.importOpen(); }
    QString message() const { return store_.message().value_or(QString()); }
    bool hasMessage() const { return store_.message().has_value(); }
    ManualNightModel* manual() const { return manual_; }

    // The clock time of a moment in this window's zone: "23:05".
    QString time(SleepTime t) const;

    // Moves the calendar by whole months; the selected night stays.
    Q_INVOKABLE void moveMonth(int months);
    // The day of cell `index` of `days`; blanks do nothing.
    Q_INVOKABLE void selectDay(int index);
    Q_INVOKABLE void selectToday();
    // A date typed as dd.MM.yyyy; false (and nothing changes) when it names no day.
    Q_INVOKABLE bool selectDate(const QString& text);
    Q_INVOKABLE void chooseSource(const QString& source);
    Q_INVOKABLE void openImport();
    Q_INVOKABLE void openManual();
    Q_INVOKABLE void closeManual();
    Q_INVOKABLE void clearMessage() { store_.setMessage(std::nullopt); }

  signals:
    void monthChanged();
    void nightChanged();
    void storeStateChanged();
    void manualChanged();

  private:
    void followSelection();
    void refreshMonth();
    void refreshNight();

    SleepStore& store_;
    FileDialogs& dialogs_;
    LocalCalendar calendar_;
    Clock now_;
    QLocale russian_{QLocale::Russian, QLocale::Russia};
    SleepViewState state_;
    QPointer<ManualNightModel> manual_;
    QPointer<ManualNightModel> closedManual_;

    QString monthTitle_;
    QVariantList days_;
    QString nightTitle_;
    QStringList sources_;
    QString source_;
    QList<SleepSegment> segments_;
    QString chartStart_;
    QString chartEnd_;
    QString sleepTotal_;
    QVariantList legend_;
    QVariantList diary_;
    QVariantList listening_;
};

} // namespace selvo
