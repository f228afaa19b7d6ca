#pragma once
// Opens and closes the sleep window with the main window's `sleepOpen` flag: each opening gets
// a fresh window model (today's night, the current month, no source). A closed window's model
// is kept until the next opening, so the view can let go of it at its own pace.
#include "sleep/LocalCalendar.h"
#include "sleep/SleepStore.h"
#include "ui/shell/FileDialogs.h"
#include "ui/sleep/SleepWindowModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class ViewState;

// What the sleep window needs beyond the store and the dialogs; the defaults are the system's.
struct SleepWindowServices {
    LocalCalendar calendar;
    SleepWindowModel::Clock now = &sleepTimeNow;
};

class SleepViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(selvo::SleepWindowModel* window READ window NOTIFY windowChanged)

  public:
    // The dialogs outlive the views.
    SleepViews(SleepStore& store, ViewState& viewState, FileDialogs& dialogs,
               SleepWindowServices services = {}, QObject* parent = nullptr);
    ~SleepViews() override;

    // The open window's model; null while the window is closed.
    SleepWindowModel* window() const { return window_; }
    // The window's close button, Escape, or anything else that ends it.
    Q_INVOKABLE void close();

  signals:
    void windowChanged();

  private:
    void follow();

    SleepStore& store_;
    ViewState& viewState_;
    FileDialogs& dialogs_;
    SleepWindowServices services_;
    QPointer<SleepWindowModel> window_;
    QPointer<SleepWindowModel> closed_;
};

} // namespace selvo
