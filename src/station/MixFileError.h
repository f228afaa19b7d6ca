#pragma once
// Why a mix file could not be read or written: the package's own refusal, a document that is
// not a mix at all, or a number that JSON cannot hold. The description is a Russian sentence
// that the importer shows after its own prefix.
#include "station/StationPackageError.h"

#include <QString>
#include <optional>
#include <utility>

namespace selvo {

struct MixFileError {
    enum class Kind { invalid, unreadable, unwritable };

    Kind kind = Kind::invalid;
    QString description;

    // StationPackageError::invalid with its description.
    static MixFileError invalid() {
        return {Kind::invalid, localizedDescription(StationPackageError::invalid)};
    }

    friend bool operator==(const MixFileError&, const MixFileError&) = default;
};

// A value or the reason there is none.
template <typename T> class MixFileResult {
  public:
    MixFileResult(T value) : value_(std::move(value)) {}
    MixFileResult(MixFileError error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& value() const { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    // Meaningful only when not ok().
    const MixFileError& error() const { return error_; }

  private:
    std::optional<T> value_;
    MixFileError error_;
};

} // namespace selvo
