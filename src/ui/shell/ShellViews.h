#pragma once
// The view-models of the main window and the mini player over one session, and the initial
// properties their QML files take (the community page is the session's, empty without one).
#include "ui/adaptation/AdaptationModel.h"
#include "ui/controls/DrumEditorModel.h"
#include "ui/controls/MusicControlsModel.h"
#include "ui/controls/RhythmControlsModel.h"
#include "ui/controls/SoundFieldModel.h"
#include "ui/home/HomeModel.h"
#include "ui/home/ModePlayerModel.h"
#include "ui/home/ProgrammeCardModel.h"
#include "ui/home/TuningDrawerModel.h"
#include "ui/programmes/RitualsModel.h"
#include "ui/shell/AppCommands.h"
#include "ui/shell/ContentModel.h"
#include "ui/shell/FileDialogs.h"
#include "ui/shell/MiniPlayerModel.h"
#include "ui/shell/ReducedMotionSetting.h"
#include "ui/sleep/SleepViews.h"
#include "ui/station/StationStudioModel.h"
#include "ui/studio/FavoritesModel.h"
#include "ui/studio/MixerModel.h"
#include "ui/studio/StudioFooterModel.h"
#include "ui/studio/StudioModel.h"
#include "ui/studio/StudioPlayerModel.h"
#include "ui/studio/TimerPanelModel.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>

class QScreen;
class QWindow;

namespace selvo {

class ShellViews : public QObject {
    Q_OBJECT

  public:
    // Where Main.qml and MiniPlayerWindow.qml live in the resources.
    static QUrl mainWindowUrl();
    static QUrl miniPlayerUrl();

    // The dialogs and `motion` (the desktop's reduced-motion setting) outlive the views;
    // without `motion` the views move as usual. `makeExport` makes the station studio's WAV
    // export (by default rendering into the user's temporary folder).
    ShellViews(Session& session, FileDialogs& dialogs, SleepWindowServices sleep = {},
               StationStudioModel::MakeExport makeExport = {},
               ReducedMotionSetting* motion = nullptr, QObject* parent = nullptr);

    ContentModel& content() { return content_; }
    HomeModel& home() { return home_; }
    ModePlayerModel& player() { return player_; }
    TuningDrawerModel& tuning() { return tuning_; }
    ProgrammeCardModel& programme() { return programme_; }
    StudioModel& studio() { return studio_; }
    StudioPlayerModel& studioPlayer() { return studioPlayer_; }
    SoundFieldModel& soundField() { return soundField_; }
    AdaptationModel& adaptation() { return adaptation_; }
    MusicControlsModel& music() { return music_; }
    DrumEditorModel& drums() { return drums_; }
    MiniPlayerModel& miniPlayer() { return miniPlayer_; }
    RhythmControlsModel& rhythm() { return rhythm_; }
    RitualsModel& rituals() { return rituals_; }
    AppCommands& commands() { return commands_; }
    SleepViews& sleep() { return sleep_; }
    StationStudioModel& station() { return station_; }
    MixerModel& mixer() { return mixer_; }
    FavoritesModel& favorites() { return favorites_; }
    TimerPanelModel& timer() { return timer_; }
    StudioFooterModel& footer() { return footer_; }

    QVariantMap mainWindowProperties();
    QVariantMap miniPlayerProperties();

    // Gives the main window, before it is first shown, its first size on its screen, and keeps
    // its minimum size fitting the screen it is on.
    void fitMainWindow(QWindow* window);

  private:
    void followScreen(QScreen* screen);

    ContentModel content_;
    HomeModel home_;
    ModePlayerModel player_;
    TuningDrawerModel tuning_;
    ProgrammeCardModel programme_;
    StudioModel studio_;
    StudioPlayerModel studioPlayer_;
    SoundFieldModel soundField_;
    AdaptationModel adaptation_;
    MusicControlsModel music_;
    DrumEditorModel drums_;
    MiniPlayerModel miniPlayer_;
    RhythmControlsModel rhythm_;
    RitualsModel rituals_;
    AppCommands commands_;
    StationStudioModel station_;
    SleepViews sleep_;
    MixerModel mixer_;
    FavoritesModel favorites_;
    TimerPanelModel timer_;
    StudioFooterModel footer_;
    ReducedMotionSetting stillDesktop_;
    ReducedMotionSetting* motion_;
    Session& session_;
    QMetaObject::Connection screenArea_;
};

} // namespace selvo
