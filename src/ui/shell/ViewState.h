#pragma once
// The main window's view-only state: the studio's tab and rhythm page, the open timer popover
// (and which player's button opened it), the sleep window and the open layer card of the
// mixer. Owned by the window for its life.
#include "model/SoundLayer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace selvo {

class ViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main window")
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(bool timerOpen READ timerOpen WRITE setTimerOpen NOTIFY timerOpenChanged)
    // The timer button the open popover belongs to; only that button's popover shows.
    Q_PROPERTY(int timerAnchor READ timerAnchor NOTIFY timerOpenChanged)
    Q_PROPERTY(bool sleepOpen READ sleepOpen WRITE setSleepOpen NOTIFY sleepOpenChanged)
    Q_PROPERTY(int rhythmPage READ rhythmPage WRITE setRhythmPage NOTIFY rhythmPageChanged)
    // The layer's number in layer order, -1 for none.
    Q_PROPERTY(int expandedLayer READ expandedLayerIndex WRITE setExpandedLayerIndex NOTIFY
                   expandedLayerChanged)

  public:
    enum TimerAnchor { ModePlayerTimer = 0, StudioPlayerTimer = 1 };
    Q_ENUM(TimerAnchor)

    static QString musicSection() { return QStringLiteral("Музыка"); }
    static QString rhythmSection() { return QStringLiteral("Ритмы"); }

    explicit ViewState(QObject* parent = nullptr);

    const QString& section() const { return section_; }
    void setSection(const QString& section);
    bool timerOpen() const { return timerOpen_; }
    void setTimerOpen(bool open);
    Q_INVOKABLE void toggleTimer() { toggleTimerFrom(ModePlayerTimer); }
    // Opens the popover at the given timer button, or closes it.
    Q_INVOKABLE void toggleTimerFrom(int anchor);
    int timerAnchor() const { return timerAnchor_; }
    bool sleepOpen() const { return sleepOpen_; }
    void setSleepOpen(bool open);
    int rhythmPage() const { return rhythmPage_; }
    void setRhythmPage(int page);
    std::optional<SoundLayer> expandedLayer() const { return expandedLayer_; }
    void setExpandedLayer(std::optional<SoundLayer> layer);
    int expandedLayerIndex() const;
    // Numbers outside the eight layers mean none.
    void setExpandedLayerIndex(int index);
    // The rhythm tab on one of its pages (0 presets, 1 biorhythms, 2 journeys).
    Q_INVOKABLE void showRhythmPage(int page);

  signals:
    void sectionChanged();
    void timerOpenChanged();
    void sleepOpenChanged();
    void rhythmPageChanged();
    void expandedLayerChanged();

  private:
    QString section_ = musicSection();
    bool timerOpen_ = false;
    int timerAnchor_ = ModePlayerTimer;
    bool sleepOpen_ = false;
    int rhythmPage_ = 0;
    std::optional<SoundLayer> expandedLayer_;
};

} // namespace selvo
