#pragma once
// File dialogs that a test answers for the user: each request is kept, and `choose` picks a
// path in the latest one as the user would (a dialog left unanswered was cancelled).
#include "ui/shell/FileDialogs.h"

#include <vector>

namespace selvo::test {

class FakeFileDialogs final : public FileDialogs {
  public:
    struct Shown {
        bool saving;
        FileDialogRequest request;
        Chosen chosen;
    };

    std::vector<Shown> shown;

    void open(const FileDialogRequest& request, Chosen chosen) override {
        shown.push_back({false, request, std::move(chosen)});
    }
    void save(const FileDialogRequest& request, Chosen chosen) override {
        shown.push_back({true, request, std::move(chosen)});
    }

    const Shown& last() const { return shown.back(); }
    // The user picks `path` in the latest dialog.
    void choose(const QString& path) const { shown.back().chosen(path); }
};

} // namespace selvo::test
