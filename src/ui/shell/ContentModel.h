#pragma once
// The main window's root: which layout shows (mode home screen or studio), the tuning drawer
// and its window width, the window's minimum size on its screen, the sheets and the error
// alert, and the appearance in force. It keeps only view state; everything else is read from
// the session.
#include "ui/shell/AppearanceModel.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/WindowSizes.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class Session;

class ContentModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(selvo::ViewState* viewState READ viewState CONSTANT)
    Q_PROPERTY(selvo::AppearanceModel* appearance READ appearance CONSTANT)
    Q_PROPERTY(bool studioOpen READ studioOpen NOTIFY flagsChanged)
    Q_PROPERTY(bool tuningOpen READ tuningOpen NOTIFY flagsChanged)
    // Whether the last change of the drawer slides it (its buttons) or is instant (the backdrop).
    Q_PROPERTY(bool tuningAnimated READ tuningAnimated NOTIFY flagsChanged)
    Q_PROPERTY(bool drumsOpen READ drumsOpen NOTIFY flagsChanged)
    Q_PROPERTY(bool stationOpen READ stationOpen NOTIFY flagsChanged)
    Q_PROPERTY(int stationTab READ stationTab NOTIFY flagsChanged)
    Q_PROPERTY(int minimumWidth READ minimumWidth NOTIFY minimumSizeChanged)
    Q_PROPERTY(int minimumHeight READ minimumHeight NOTIFY minimumSizeChanged)
    Q_PROPERTY(bool basicLocked READ basicLocked NOTIFY sessionStateChanged)
    Q_PROPERTY(bool ritualsOpen READ ritualsOpen NOTIFY sessionStateChanged)
    Q_PROPERTY(bool errorPresented READ errorPresented NOTIFY sessionStateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY sessionStateChanged)
    Q_PROPERTY(bool drumsAudible READ drumsAudible NOTIFY sessionStateChanged)

  public:
    // Drums count as audible only above this level of the effective mix.
    static bool drumsAudibleAt(double drumsLevel);

    explicit ContentModel(Session& session, QObject* parent = nullptr);

    ViewState* viewState() { return &viewState_; }
    AppearanceModel* appearance() { return &appearance_; }

    bool studioOpen() const { return studioOpen_; }
    bool tuningOpen() const { return tuningOpen_; }
    bool tuningAnimated() const { return tuningAnimated_; }
    bool drumsOpen() const { return drumsOpen_; }
    bool stationOpen() const { return stationOpen_; }
    int stationTab() const { return stationTab_; }
    // While the drawer is open the window is wide enough for it beside the content.
    int minimumWidth() const {
        return tuningOpen_ ? sizes_.drawerMinimumWidth : sizes_.minimum.width();
    }
    int minimumHeight() const { return sizes_.minimum.height(); }
    const WindowSizes& windowSizes() const { return sizes_; }
    // The sizes for the screen the window is on.
    void setWindowSizes(const WindowSizes& sizes);

    bool basicLocked() const;
    bool ritualsOpen() const;
    bool errorPresented() const;
    QString errorMessage() const;
    bool drumsAudible() const;

    // The mode player's tuning button: opens the drawer, never closes it.
    Q_INVOKABLE void openTuning();
    // The drawer's close button.
    Q_INVOKABLE void closeTuning();
    // A tap on the backdrop: the drawer goes at once.
    Q_INVOKABLE void dismissTuning();
    // "Все настройки": the drawer closes and the studio opens in one step.
    Q_INVOKABLE void openAllSettings();
    Q_INVOKABLE void closeStudio();
    // "Для пространства" (tab 0) and "Станция бренда" (tab 1).
    Q_INVOKABLE void openStation(int tab);
    Q_INVOKABLE void closeStation();
    Q_INVOKABLE void openDrums();
    Q_INVOKABLE void closeDrums();
    Q_INVOKABLE void closeRituals();
    // The alert's "Понятно" and any other way the alert goes away.
    Q_INVOKABLE void dismissError();

  signals:
    void flagsChanged();
    void minimumSizeChanged();
    void sessionStateChanged();

  private:
    void setFlag(bool& flag, bool value);
    void setTuning(bool open, bool animated);
    void refreshAppearance();

    Session& session_;
    ViewState viewState_;
    AppearanceModel appearance_;
    WindowSizes sizes_;
    bool studioOpen_ = false;
    bool tuningOpen_ = false;
    bool tuningAnimated_ = true;
    bool drumsOpen_ = false;
    bool stationOpen_ = false;
    int stationTab_ = 0;
};

} // namespace selvo
