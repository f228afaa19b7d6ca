#pragma once
// The studio's brand station tab: brand, offer and own text, the two switches, the voice and
// its volume, the interval between announcements, a sample announcement and the voice's
// status line. Every control reads the stored settings and writes one field of them at once.
#include "station/SpeechVoice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <cstdint>

namespace selvo {

class StationController;

class BrandTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the station studio")
    Q_PROPERTY(QString brand READ brand WRITE setBrand NOTIFY settingsChanged)
    Q_PROPERTY(QString offer READ offer WRITE setOffer NOTIFY settingsChanged)
    Q_PROPERTY(QString customScript READ customScript WRITE setCustomScript NOTIFY settingsChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool voiceEnabled READ voiceEnabled WRITE setVoiceEnabled NOTIFY settingsChanged)
    Q_PROPERTY(double voiceVolume READ voiceVolume WRITE setVoiceVolume NOTIFY settingsChanged)
    // The interval slider: bars as a real number; a write is rounded to whole bars.
    Q_PROPERTY(double interval READ interval WRITE setInterval NOTIFY settingsChanged)
    // "Интервал · примерно 1.7 мин при умеренном темпе".
    Q_PROPERTY(QString intervalLine READ intervalLine NOTIFY settingsChanged)
    // "Системный русский голос", then "name · language" for each installed voice.
    Q_PROPERTY(QStringList voiceNames READ voiceNames NOTIFY voicesChanged)
    Q_PROPERTY(int voiceIndex READ voiceIndex WRITE setVoiceIndex NOTIFY voiceIndexChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)

  public:
    static constexpr double moderateTempo = 75.0; // beats per minute

    // Minutes at a moderate tempo, one decimal with a point: "1.7 мин при умеренном темпе".
    static QString intervalLabel(std::int64_t intervalBars);
    static QString systemVoiceName() { return QStringLiteral("Системный русский голос"); }

    explicit BrandTabModel(StationController& station, QObject* parent = nullptr);

    QString brand() const;
    QString offer() const;
    QString customScript() const;
    bool enabled() const;
    bool voiceEnabled() const;
    double voiceVolume() const;
    double interval() const;
    QString intervalLine() const;
    QStringList voiceNames() const;
    // 0 for the system's Russian voice, and also for a stored voice that is not installed
    // (the announcer then speaks with the Russian voice).
    int voiceIndex() const;
    QString status() const;

    void setBrand(const QString& text);
    void setOffer(const QString& text);
    void setCustomScript(const QString& text);
    void setEnabled(bool on);
    void setVoiceEnabled(bool on);
    void setVoiceVolume(double volume);
    void setInterval(double bars);
    void setVoiceIndex(int index);

    // Reads the installed voices again (the sheet does so each time it opens).
    void refreshVoices();

    // "Послушать пример": whether or not the station, its voice or the music is on.
    Q_INVOKABLE void preview();
    // "Остановить голос": the status line keeps its text.
    Q_INVOKABLE void stopVoice();

  signals:
    void settingsChanged();
    void voicesChanged();
    void voiceIndexChanged();
    void statusChanged();

  private:
    StationController& station_;
    QList<SpeechVoice> voices_;
};

} // namespace selvo
