/*
 * Turns the sleep log into the texts, maps and segments the window binds to. User actions write to
 * state_, whose selection, month and source signals run refreshMonth(), refreshNight() or both;
 * changes of the archive or of the active listening run both. Each refresh works its view out from
 * the store, compares it with the fields kept from last time and emits only on a difference.
 * Import progress and messages are not kept here: their getters read the store, and
 * storeStateChanged passes its signals on.
 */
#include "ui/sleep/SleepWindowModel.h"

#include "ui/sleep/SleepChartModel.h"
#include "ui/sleep/SleepStageLook.h"

#include <QSignalBlocker>

namespace selvo {

namespace {

QDate firstOfMonth(QDate d) {
    return QDate(d.year(), d.month(), 1);
}

} // namespace

// state_ is built from the member now_, because the parameter `now` has been moved from by then.
// This holds only while now_ is declared before state_ in the class, since members are initialised
// in declaration order.
SleepWindowModel::SleepWindowModel(SleepStore& store, FileDialogs& dialogs,
                                   const LocalCalendar& calendar, Clock now, QObject* parent)
    : QObject(parent), store_(store), dialogs_(dialogs), calendar_(calendar), now_(std::move(now)),
      state_(now_(), firstOfMonth(calendar.date(now_()))) {
    connect(&state_, &SleepViewState::selectedChanged, this, &SleepWindowModel::followSelection);
    connect(&state_, &SleepViewState::monthChanged, this, &SleepWindowModel::refreshMonth);
    connect(&state_, &SleepViewState::sourceChanged, this, &SleepWindowModel::refreshNight);
    // The importOpen property shares its notifier with the store's properties, so the flag's
    // change goes out as storeStateChanged.
    connect(&state_, &SleepViewState::importOpenChanged, this,
            &SleepWindowModel::storeStateChanged);
    const auto archive = [this] {
        refreshMonth();
        refreshNight();
    };
    connect(&store_, &SleepStore::archiveChanged, this, archive);
    connect(&store_, &SleepStore::activeListeningChanged, this, archive);
    for (const auto signal : {&SleepStore::importingChanged, &SleepStore::importProgressChanged,
                              &SleepStore::messageChanged})
        connect(&store_, signal, this, &SleepWindowModel::storeStateChanged);
    refreshMonth();
    refreshNight();
}

void SleepWindowModel::followSelection() {
    // A new night starts with its own first source, in the month that holds it. Both views are
    // worked out once, below, not again for each of these two changes.
    const QSignalBlocker quiet(state_);
    // Both writes come before the refreshes, which read the source and the month from state_.
    // While the blocker lives, no other listener of state_ hears of these two changes either.
    state_.setSource(QString());
    state_.setMonth(firstOfMonth(calendar_.date(state_.selected())));
    refreshMonth();
    refreshNight();
}

// The list index is also the cell index that selectDay() gets back, so blanks count. A month
// starting on a Thursday (day 4) gets three blanks, and its 1st sits at index 3.
QList<std::optional<QDate>> SleepWindowModel::monthDays() const {
    const QDate first = state_.month();
    QList<std::optional<QDate>> cells;
    if (!first.isValid()) return cells;
    for (int i = 1; i < first.dayOfWeek(); ++i) // Monday is 1
        cells.append(std::nullopt);
    for (int d = 0; d < first.daysInMonth(); ++d)
        cells.append(first.addDays(d));
    return cells;
}

QString SleepWindowModel::selectedDateText() const {
    return calendar_.date(state_.selected()).toString(QStringLiteral("dd.MM.yyyy"));
}

QString SleepWindowModel::time(SleepTime t) const {
    return calendar_.local(t).time().toString(QStringLiteral("HH:mm"));
}

void SleepWindowModel::refreshMonth() {
    const QDate first = state_.month();
    // The standalone form is the nominative, as in "март 2024 г."; refreshNight() takes
    // monthName() for the genitive, as in "Ночь к 5 марта".
    QString title = russian_.standaloneMonthName(first.month(), QLocale::LongFormat) +
                    QStringLiteral(" %1 г.").arg(first.year());

    const QList<std::optional<QDate>> cells = monthDays();
    // One window per real day and none for blanks, so the marks are looked up by `night` and not
    // by cell: with three blanks, cell 3 reads mark 0. value() gives false if a list is shorter.
    QList<SleepWindow> windows;
    for (const auto& cell : cells)
        if (cell) windows.append(SleepNight::ofMorning(*cell, calendar_).window());
    const SleepTime now = now_();
    const QList<bool> sleep = store_.archive().sleepMarks(windows);
    const QList<bool> listening =
        store_.archive().listeningMarks(windows, store_.activeListening(), now);
    const QDate selected = calendar_.date(state_.selected());
    const QDate today = calendar_.date(now);
    const QLocale user;

    QVariantList days;
    qsizetype night = 0;
    for (const auto& cell : cells) {
        if (!cell) {
            days.append(QVariantMap{{QStringLiteral("blank"), true}});
            continue;
        }
        days.append(QVariantMap{
            {QStringLiteral("blank"), false},
            {QStringLiteral("day"), QString::number(cell->day())},
            {QStringLiteral("selected"), *cell == selected},
            {QStringLiteral("today"), *cell == today},
            {QStringLiteral("sleep"), sleep.value(night)},
            {QStringLiteral("listening"), listening.value(night)},
            {QStringLiteral("accessibleName"), user.toString(*cell, QLocale::LongFormat)},
        });
        ++night;
    }
    // An archive change outside this month can leave the cells equal; the view then keeps what it
    // has instead of rebuilding.
    if (title == monthTitle_ && days == days_) return;
    monthTitle_ = title;
    days_ = days;
    emit monthChanged();
}

void SleepWindowModel::refreshNight() {
    const SleepNight selected = night();
    const SleepWindow window = selected.window();
    const SleepArchive& archive = store_.archive();
    const SleepTime now = now_();

    const QDate morning = calendar_.date(state_.selected());
    const QString title =
        QStringLiteral("Ночь к %1 %2").arg(morning.day()).arg(russian_.monthName(morning.month()));
    const QStringList sources = archive.sources(selected);
    // A chosen source the night lacks is replaced for display only. state_ keeps the choice, so it
    // comes back if a later archive change brings that source. With B chosen and only A and C
    // present, A is shown.
    const QString source =
        sources.contains(state_.source()) ? state_.source() : sources.value(0, QString());
    // The source filter comes first, so other sources never compete in the timeline. An export
    // may name a source with the empty text; only a night without sources has no segments.
    QList<SleepSegment> segments =
        sources.isEmpty() ? QList<SleepSegment>()
                          : SleepNight::normalized(selected.clip(archive.segments, source));
    // Serves the legend and the totals here; chart() builds its own model from segments_, which
    // takes over this same list below.
    const SleepChartModel chart(segments);

    QVariantList legend;
    for (const SleepStage stage : chart.legend())
        legend.append(QVariantMap{
            {QStringLiteral("label"), stageLabel(stage)},
            {QStringLiteral("color"), stageColor(stage)},
            {QStringLiteral("total"), SleepNight::durationLabel(chart.stageTotal(stage))},
        });

    QVariantList diary;
    for (const SleepDiaryEntry& e : archive.diaryOf(window))
        diary.append(QVariantMap{
            {QStringLiteral("line"), time(e.start) + QStringLiteral(" — ") + time(e.end) +
                                         QStringLiteral(" · ") +
                                         SleepNight::durationLabel(e.end - e.start)},
            {QStringLiteral("note"), e.note},
        });

    QVariantList listening;
    const std::optional<QUuid> active = store_.activeListening();
    for (const ListeningRecord& r : archive.listeningOf(window, active, now)) {
        const bool running = active && *active == r.id;
        const SleepTime end = shownEnd(r, active, now);
        listening.append(QVariantMap{
            {QStringLiteral("line"), time(r.start) + QStringLiteral(" — ") +
                                         (running ? QStringLiteral("сейчас") : time(end))},
            {QStringLiteral("duration"), SleepNight::durationLabel(end - r.start)},
            {QStringLiteral("active"), running},
        });
    }

    const QString start = segments.isEmpty() ? QString() : time(segments.first().start);
    const QString end = segments.isEmpty() ? QString() : time(segments.last().end);
    const QString total = SleepNight::durationLabel(chart.sleepTotal());
    // A field added to this view has to join both this comparison and the assignments below;
    // otherwise a change in it alone raises no signal.
    if (title == nightTitle_ && sources == sources_ && source == source_ && segments == segments_ &&
        start == chartStart_ && end == chartEnd_ && total == sleepTotal_ && legend == legend_ &&
        diary == diary_ && listening == listening_)
        return;
    nightTitle_ = title;
    sources_ = sources;
    source_ = source;
    segments_ = std::move(segments);
    chartStart_ = start;
    chartEnd_ = end;
    sleepTotal_ = total;
    legend_ = legend;
    diary_ = diary;
    listening_ = listening;
    emit nightChanged();
}

void SleepWindowModel::moveMonth(int months) {
    // The shown month is held as its 1st, so addMonths() has no day to clamp and the result is a
    // 1st again: 01.12 plus 2 gives 01.02 of the next year.
    state_.setMonth(state_.month().addMonths(months));
}

void SleepWindowModel::selectDay(int index) {
    const QList<std::optional<QDate>> cells = monthDays();
    // The bounds are tested before the cell is read, and the cell before it is dereferenced.
    if (index < 0 || index >= cells.size() || !cells[index]) return;
    state_.setSelected(calendar_.startOfDay(*cells[index]));
}

void SleepWindowModel::selectToday() {
    state_.setSelected(now_());
}

bool SleepWindowModel::selectDate(const QString& text) {
    // fromString() also rejects impossible days, so 31.02.2024 ends in the branch below.
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid()) {
        // The field shows the selected day again.
        emit nightChanged();
        return false;
    }
    // The date changes; the time of day stays, as a date picker keeps it.
    const QTime wall = calendar_.local(state_.selected()).time();
    state_.setSelected(calendar_.moment(date, wall));
    return true;
}

void SleepWindowModel::chooseSource(const QString& source) {
    state_.setSource(source);
}

void SleepWindowModel::openImport() {
    if (store_.importing() || state_.importOpen()) return;
    // Raised before open(), so a failure reported from inside that call still finds the flag to
    // lower.
    state_.setImportOpen(true);
    // Exports are XML files, named export.xml.
    const FileDialogRequest request{
        QStringLiteral("Импорт Apple Health"),
        {{QStringLiteral("Экспорт Apple Health"), {QStringLiteral("xml")}}},
        false,
        {}};
    // The dialog may answer after this model is gone; the guarded pointer then makes the answer do
    // nothing.
    QPointer<SleepWindowModel> self(this);
    dialogs_.open(
        request,
        [self](const QString& path) {
            if (self) self->store_.importHealth(QUrl::fromLocalFile(path));
        },
        [self](const QString& failure) {
            if (!self) return;
            self->state_.setImportOpen(false);
            // An empty failure lowers the flag but leaves the message as it was.
            if (!failure.isEmpty()) self->store_.setMessage(failure);
        });
}

void SleepWindowModel::openManual() {
    if (manual_) return;
    // The sheet of the form closed before is gone by now.
    delete closedManual_;
    state_.setManualOpen(true);
    manual_ = new ManualNightModel(store_, state_.selected(), calendar_, russian_, this);
    connect(manual_, &ManualNightModel::finished, this, &SleepWindowModel::closeManual);
    emit manualChanged();
}

// May run from the form's own finished signal, so the form is set aside and not deleted here. A
// second call finds manual_ null and stops, which keeps closedManual_ in place until openManual()
// deletes it.
void SleepWindowModel::closeManual() {
    state_.setManualOpen(false);
    if (!manual_) return;
    // Its sheet still shows it until the view lets the sheet go, so the form outlives this.
    closedManual_ = manual_;
    manual_ = nullptr;
    emit manualChanged();
}

} // namespace selvo
