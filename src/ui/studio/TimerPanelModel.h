#pragma once
// The timer panel of both players' popovers: a timer of 15, 30, 60 or 90 minutes, no timer,
// and the start and end of the work/break cycle. Each choice makes its call and closes the
// popover.
#include "ui/shell/PropertyNotifier.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <array>

namespace selvo {

class Session;
class ViewState;

class TimerPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    // "15 мин", "30 мин", "60 мин", "90 мин".
    Q_PROPERTY(QStringList presetTitles READ presetTitles CONSTANT)
    // The work/break cycle runs: the panel offers to end it.
    Q_PROPERTY(bool pomodoro READ pomodoro NOTIFY pomodoroChanged)

  public:
    static constexpr std::array<int, 4> presetMinutes{15, 30, 60, 90};

    TimerPanelModel(Session& session, ViewState& viewState, QObject* parent = nullptr);

    QStringList presetTitles() const;
    bool pomodoro() const;

    // A preset of presetMinutes; other numbers do nothing.
    Q_INVOKABLE void choosePreset(int index);
    // "Без таймера".
    Q_INVOKABLE void clearTimer();
    // "Pomodoro · 25 минут / 5 минут".
    Q_INVOKABLE void startPomodoro();
    // "Завершить Pomodoro".
    Q_INVOKABLE void endPomodoro();
    // Space while the popover is open: play or pause, as everywhere but in a text field.
    Q_INVOKABLE void togglePlay();

  signals:
    // The session's timer moved (every tick while it runs); `pomodoro` then fires if it differs.
    void changed();
    void pomodoroChanged();

  private:
    void close();
    // Fires `pomodoroChanged` when the cycle started or ended; runs on every `changed`.
    void publish();

    Session& session_;
    ViewState& viewState_;
    PropertyNotifier notifier_{this, &TimerPanelModel::changed, &TimerPanelModel::publish};
};

} // namespace selvo
