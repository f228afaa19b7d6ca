#pragma once
// The tray's mini player: the theme that plays, play / pause, the volume, the time left of a
// timer or a ritual, the hot-key reminder, and the ways back to the window and out.
#include "ui/shell/AppearanceModel.h"
#include "ui/shell/PropertyNotifier.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace selvo {

class Session;

class MiniPlayerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(selvo::AppearanceModel* appearance READ appearance CONSTANT)
    Q_PROPERTY(QString themeName READ themeName NOTIFY themeNameChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(QString playTitle READ playTitle NOTIFY playTitleChanged)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY playSymbolChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    // Empty when the line is not shown.
    Q_PROPERTY(QString timerLine READ timerLine NOTIFY timerLineChanged)
    Q_PROPERTY(QString ritualLine READ ritualLine NOTIFY ritualLineChanged)
    // A timer or the work/break cycle counts down, playing or not.
    Q_PROPERTY(bool timerLineShown READ timerLineShown NOTIFY timerLineShownChanged)
    // A ritual runs.
    Q_PROPERTY(bool ritualLineShown READ ritualLineShown NOTIFY ritualLineShownChanged)
    Q_PROPERTY(bool hotKeyHintVisible READ hotKeyHintVisible NOTIFY hotKeyHintVisibleChanged)
    Q_PROPERTY(QString hotKeyHint READ hotKeyHint CONSTANT)

  public:
    // The name of the effective mix's theme: truncated toward zero; anything but 1 to 6
    // (NaN included) reads as theme 0.
    static QString themeNameFor(double themeNumber);
    static QString timerLineFor(const std::optional<double>& remaining);
    // "<step> · mm:ss" of the time left.
    static QString ritualLineFor(const QString& stepName, double secondsLeft);
    static QString hotKeyHintText();
    static QString playTitleFor(bool playing);

    explicit MiniPlayerModel(Session& session, QObject* parent = nullptr);

    AppearanceModel* appearance() { return &appearance_; }
    QString themeName() const;
    bool playing() const;
    QString playTitle() const { return playTitleFor(playing()); }
    QString playSymbol() const;
    double volume() const;
    void setVolume(double volume);
    QString timerLine() const;
    QString ritualLine() const;
    bool timerLineShown() const;
    bool ritualLineShown() const;
    bool hotKeyHintVisible() const;
    QString hotKeyHint() const { return hotKeyHintText(); }

    Q_INVOKABLE void togglePlay();
    // "Открыть Selvo" and "Завершить": the application decides what they do.
    Q_INVOKABLE void openMainWindow() { emit openMainWindowRequested(); }
    Q_INVOKABLE void quit() { emit quitRequested(); }

  signals:
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void themeNameChanged();
    void playingChanged();
    void playTitleChanged();
    void playSymbolChanged();
    void volumeChanged();
    void timerLineChanged();
    void ritualLineChanged();
    void timerLineShownChanged();
    void ritualLineShownChanged();
    void hotKeyHintVisibleChanged();
    void openMainWindowRequested();
    void quitRequested();

  private:
    void refreshAppearance();

    Session& session_;
    AppearanceModel appearance_;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &MiniPlayerModel::changed, &MiniPlayerModel::publish};
};

} // namespace selvo
