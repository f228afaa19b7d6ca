#pragma once
// Asks the user for a health export (XML files only, one at a time). The answer comes later,
// on the main thread: a file, a failure text, or neither when the user cancelled.
#include <QString>
#include <QUrl>
#include <functional>

namespace selvo {

struct SleepFileChoice {
    QUrl file;     // empty when nothing was chosen
    QString error; // the failure's description, when the chooser failed
};

class SleepFileChooser {
  public:
    virtual ~SleepFileChooser();
    // Shows the chooser; `done` is called once, when it closes.
    virtual void chooseExport(std::function<void(const SleepFileChoice&)> done) = 0;
};

} // namespace selvo
