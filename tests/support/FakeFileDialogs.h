#pragma once
// File dialogs that a test answers for the user: each request is kept, and `choose`, `cancel`
// or `fail` end the latest one as the user or the desktop would (a dialog left unanswered is
// still open).
#include "ui/shell/FileDialogs.h"

#include <vector>

namespace selvo::test {

class FakeFileDialogs final : public FileDialogs {
  public:
    struct Shown {
        bool saving;
        FileDialogRequest request;
        Chosen chosen;
        Closed closed;
    };

    std::vector<Shown> shown;

    void open(const FileDialogRequest& request, Chosen chosen, Closed closed = {}) override {
        shown.push_back({false, request, std::move(chosen), std::move(closed)});
    }
    void save(const FileDialogRequest& request, Chosen chosen) override {
        shown.push_back({true, request, std::move(chosen), {}});
    }

    const Shown& last() const { return shown.back(); }
    // The user picks `path` in the latest dialog, which then closes.
    void choose(const QString& path) const {
        shown.back().chosen(path);
        close({});
    }
    // The user closes the latest dialog without a choice.
    void cancel() const { close({}); }
    // The latest dialog could not be shown, for `failure`.
    void fail(const QString& failure) const { close(failure); }

  private:
    void close(const QString& failure) const {
        if (shown.back().closed) shown.back().closed(failure);
    }
};

} // namespace selvo::test
