#pragma once
// The export chooser as the desktop's own open dialog where the platform offers one, else Qt's
// file dialog in Russian. Needs a QApplication.
#include "ui/sleep/SleepFileChooser.h"

#include <QPointer>

class QFileDialog;

namespace selvo {

class WidgetsSleepFileChooser final : public SleepFileChooser {
  public:
    ~WidgetsSleepFileChooser() override;
    void chooseExport(std::function<void(const SleepFileChoice&)> done) override;

  private:
    QPointer<QFileDialog> dialog_;
};

} // namespace selvo
