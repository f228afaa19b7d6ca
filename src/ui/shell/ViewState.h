#pragma once
// The main window's view-only state: the studio's tab and rhythm page, the open timer popover,
// the sleep window and the open layer card of the mixer. Owned by the window for its life.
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
    Q_PROPERTY(bool sleepOpen READ sleepOpen WRITE setSleepOpen NOTIFY sleepOpenChanged)
    Q_PROPERTY(int rhythmPage READ rhythmPage WRITE setRhythmPage NOTIFY rhythmPageChanged)
    // The layer's number in layer order, -1 for none.
    Q_PROPERTY(int expandedLayer READ expandedLayerIndex WRITE setExpandedLayerIndex NOTIFY
                   expandedLayerChanged)

  public:
    static QString musicSection() { return QStringLiteral("Музыка"); }

    explicit ViewState(QObject* parent = nullptr);

    const QString& section() const { return section_; }
    void setSection(const QString& section);
    bool timerOpen() const { return timerOpen_; }
    void setTimerOpen(bool open);
    Q_INVOKABLE void toggleTimer() { setTimerOpen(!timerOpen_); }
    bool sleepOpen() const { return sleepOpen_; }
    void setSleepOpen(bool open);
    int rhythmPage() const { return rhythmPage_; }
    void setRhythmPage(int page);
    std::optional<SoundLayer> expandedLayer() const { return expandedLayer_; }
    void setExpandedLayer(std::optional<SoundLayer> layer);
    int expandedLayerIndex() const;
    // Numbers outside the eight layers mean none.
    void setExpandedLayerIndex(int index);

  signals:
    void sectionChanged();
    void timerOpenChanged();
    void sleepOpenChanged();
    void rhythmPageChanged();
    void expandedLayerChanged();

  private:
    QString section_ = musicSection();
    bool timerOpen_ = false;
    bool sleepOpen_ = false;
    int rhythmPage_ = 0;
    std::optional<SoundLayer> expandedLayer_;
};

} // namespace selvo
