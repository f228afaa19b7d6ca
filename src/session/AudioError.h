#pragma once
// An audio output failure the user must see: a domain, a code and a Russian text.
#include <QString>
#include <exception>
#include <string>

namespace selvo {

class AudioError : public std::exception {
  public:
    AudioError(QString domain, int code, QString text);

    // No output device, no stereo format or no synthesis core at the device's rate.
    static AudioError noOutput();

    const QString& domain() const { return domain_; }
    int code() const { return code_; }
    const QString& text() const { return text_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

  private:
    QString domain_;
    int code_ = 0;
    QString text_;
    std::string utf8_;
};

} // namespace selvo
