#pragma once
// Why an export failed, with the text the user reads.
#include <QString>
#include <exception>

namespace selvo {

enum class MusicExportError { invalid, cancelled, nonFinite, output };

QString description(MusicExportError error);

// Thrown by the writer. A failure of the file system carries its reason, in Russian, as
// `detail` and is reported as an `output` error with that reason appended.
class MusicExportFailure : public std::exception {
  public:
    explicit MusicExportFailure(MusicExportError error, QString detail = {})
        : error_(error), detail_(std::move(detail)) {}

    MusicExportError error() const { return error_; }
    const QString& detail() const { return detail_; }
    QString message() const;
    const char* what() const noexcept override { return "music export failed"; }

    // An `output` failure for the current errno.
    static MusicExportFailure fromErrno(int error);

  private:
    MusicExportError error_;
    QString detail_;
};

} // namespace selvo
