#pragma once
// The sleep window's own state, one per presentation and never stored: the morning of the night
// on show, the month the calendar shows, the source chosen for the chart (empty: none chosen)
// and whether the file chooser or the manual-night sheet is open.
#include "sleep/SleepTime.h"

#include <QDate>
#include <QObject>
#include <QString>

namespace selvo {

class SleepViewState : public QObject {
    Q_OBJECT

  public:
    SleepViewState(SleepTime selected, QDate month, QObject* parent = nullptr);

    SleepTime selected() const { return selected_; }
    void setSelected(SleepTime t);
    // The first day of the month on show.
    QDate month() const { return month_; }
    void setMonth(QDate firstDay);
    const QString& source() const { return source_; }
    void setSource(const QString& source);
    bool importOpen() const { return importOpen_; }
    void setImportOpen(bool open);
    bool manualOpen() const { return manualOpen_; }
    void setManualOpen(bool open);

  signals:
    void selectedChanged();
    void monthChanged();
    void sourceChanged();
    void importOpenChanged();
    void manualOpenChanged();

  private:
    SleepTime selected_;
    QDate month_;
    QString source_;
    bool importOpen_ = false;
    bool manualOpen_ = false;
};

} // namespace selvo
