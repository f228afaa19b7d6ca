#pragma once
// The music tab: the seven theme cards, the lo-fi generator and a new composition, the
// appearance (following the music or a fixed theme), scale, tonic and tempo, the four musical
// layer cards and the drum note. It keeps nothing of its own: every value is read from the
// session and every edit goes to it. While a ritual runs the lo-fi block, the theme cards, the
// scales and the tempo are disabled and the cards locked; the appearance stays free.
#include "model/MusicTheme.h"
#include "ui/controls/LayerCardModel.h"
#include "ui/shell/PropertyNotifier.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <array>

namespace selvo {

class Session;

class MusicControlsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    // [{ title, symbol, description }] for themes 0 to 6.
    Q_PROPERTY(QVariantList themes READ themes CONSTANT)
    Q_PROPERTY(int currentTheme READ currentTheme NOTIFY currentThemeChanged)
    // "Тема: <title of the current theme>".
    Q_PROPERTY(QString themeLabel READ themeLabel NOTIFY themeLabelChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    // "Вслед за музыкой", then the atmosphere of themes 0 to 6; entry i is selection i − 1.
    Q_PROPERTY(QStringList appearanceChoices READ appearanceChoices CONSTANT)
    Q_PROPERTY(int appearanceIndex READ appearanceIndex NOTIFY appearanceIndexChanged)
    // The atmosphere of the appearance in force.
    Q_PROPERTY(QString atmosphere READ atmosphere NOTIFY atmosphereChanged)
    Q_PROPERTY(QStringList scaleTitles READ scaleTitles CONSTANT)
    // The listener's scale; -1 when the number names no scale.
    Q_PROPERTY(int scaleIndex READ scaleIndex NOTIFY scaleIndexChanged)
    // The description of the scale playing; empty when its number names no scale.
    Q_PROPERTY(QString scaleDetail READ scaleDetail NOTIFY scaleDetailChanged)
    // "По теме", then the twelve key names; entry i is tonic i − 1.
    Q_PROPERTY(QStringList tonicTitles READ tonicTitles CONSTANT)
    Q_PROPERTY(int tonicIndex READ tonicIndex NOTIFY tonicIndexChanged)
    Q_PROPERTY(double tempo READ tempo NOTIFY tempoChanged)
    Q_PROPERTY(QString tempoText READ tempoText NOTIFY tempoTextChanged)
    Q_PROPERTY(bool drumNoteShown READ drumNoteShown NOTIFY drumNoteShownChanged)
    // The cards of pad, melody, bass and drums (LayerCardModel).
    Q_PROPERTY(QVariantList cards READ cards CONSTANT)

  public:
    static constexpr double minimumTempo = 35.0;
    static constexpr double maximumTempo = 110.0;

    static QString themeSymbol(MusicTheme theme);
    static QString themeDescription(MusicTheme theme);
    // The tempo with its fraction dropped: "64 BPM".
    static QString tempoTextFor(double tempo);
    // The automatic arrangement of night and dawn keeps the drums silent.
    static bool drumNoteShownFor(int drumMode, MusicTheme theme);

    explicit MusicControlsModel(Session& session, QObject* parent = nullptr);

    QVariantList themes() const;
    int currentTheme() const;
    QString themeLabel() const;
    bool locked() const;
    QStringList appearanceChoices() const;
    int appearanceIndex() const;
    QString atmosphere() const;
    QStringList scaleTitles() const;
    int scaleIndex() const;
    QString scaleDetail() const;
    QStringList tonicTitles() const;
    int tonicIndex() const;
    double tempo() const;
    QString tempoText() const { return tempoTextFor(tempo()); }
    bool drumNoteShown() const;
    QVariantList cards() const;
    LayerCardModel& card(int index) { return *cards_[std::size_t(index)]; }

    // A theme card; numbers outside 0 to 6 are ignored.
    Q_INVOKABLE void chooseTheme(int theme);
    Q_INVOKABLE void startLoFi();
    Q_INVOKABLE void newComposition();
    // An entry of appearanceChoices.
    Q_INVOKABLE void chooseAppearance(int index);
    Q_INVOKABLE void chooseScale(int index);
    Q_INVOKABLE void chooseTonic(int index);
    // Held to 35 to 110; a number that is not one is ignored.
    Q_INVOKABLE void setTempo(double tempo);

  signals:
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void currentThemeChanged();
    void themeLabelChanged();
    void lockedChanged();
    void appearanceIndexChanged();
    void atmosphereChanged();
    void scaleIndexChanged();
    void scaleDetailChanged();
    void tonicIndexChanged();
    void tempoChanged();
    void tempoTextChanged();
    void drumNoteShownChanged();

  private:
    Session& session_;
    std::array<LayerCardModel*, 4> cards_{};

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &MusicControlsModel::changed, &MusicControlsModel::publish};
};

} // namespace selvo
