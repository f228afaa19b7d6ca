#include "ui/sleep/SleepViews.h"

#include "ui/shell/ViewState.h"
#include "ui/sleep/WidgetsSleepFileChooser.h"

namespace selvo {

SleepViews::SleepViews(SleepStore& store, ViewState& viewState, SleepWindowServices services,
                       QObject* parent)
    : QObject(parent), store_(store), viewState_(viewState), services_(std::move(services)) {
    if (!services_.files) services_.files = std::make_unique<WidgetsSleepFileChooser>();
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
        window_ =
            new SleepWindowModel(store_, *services_.files, services_.calendar, services_.now, this);
    } else {
        // Its window still shows it until the view lets the window go.
        closed_ = window_;
        window_ = nullptr;
    }
    emit windowChanged();
}

} // namespace selvo
