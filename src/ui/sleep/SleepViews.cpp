#include "ui/sleep/SleepViews.h"

#include "ui/shell/ViewState.h"

namespace selvo {

SleepViews::SleepViews(SleepStore& store, ViewState& viewState, FileDialogs& dialogs,
                       SleepWindowServices services, QObject* parent)
    : QObject(parent), store_(store), viewState_(viewState), dialogs_(dialogs),
      services_(std::move(services)) {
    if (!services_.now) services_.now = &sleepTimeNow;
    connect(&viewState_, &ViewState::sleepOpenChanged, this, &SleepViews::follow);
    follow();
}

SleepViews::~SleepViews() {
    delete window_;
    delete closed_;
}

void SleepViews::close() {
    viewState_.setSleepOpen(false);
}

void SleepViews::follow() {
    const bool open = viewState_.sleepOpen();
    if (open == (window_ != nullptr)) return;
    if (open) {
        // The window of the model closed before is gone by now.
        delete closed_;
        window_ = new SleepWindowModel(store_, dialogs_, services_.calendar, services_.now, this);
    } else {
        // Its window still shows it until the view lets the window go.
        closed_ = window_;
        window_ = nullptr;
    }
    emit windowChanged();
}

} // namespace selvo
