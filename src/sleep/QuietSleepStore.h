/*
 * Answers the SleepStore interface with empty bodies and constants, so code written against a
 * store runs with no log behind it; only the message can change.
 */
#pragma once
// A sleep log that stores nothing: it stays empty and refuses imports without a word.
#include "sleep/SleepStore.h"

namespace selvo {

class QuietSleepStore final : public SleepStore {
  public:
    void beginListening(const QDateTime&) override {}
    void checkpoint(const QDateTime&, bool) override {}
    void flush() override {}

    const SleepArchive& archive() const override { return archive_; }
    std::optional<QUuid> activeListening() const override { return std::nullopt; }
    bool importing() const override { return false; }
    double importProgress() const override { return 0.0; }
    std::optional<QString> message() const override { return message_; }
    void setMessage(const std::optional<QString>& text) override {
        // Setting the text already held emits nothing, so a slot that writes the same message back
        // does not loop. A new text is stored before the signal, ready for slots to read.
        if (text == message_) return;
        message_ = text;
        emit messageChanged();
    }

    void addDiary(SleepTime, SleepTime, const QString&) override {}
    void importHealth(const QUrl&) override {}

  private:
    SleepArchive archive_;
    std::optional<QString> message_;
};

} // namespace selvo
