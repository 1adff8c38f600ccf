#pragma once
// A failure reported by SQLite, with its result code.

#include <stdexcept>
#include <string>

namespace tavro {

class SQLiteException : public std::runtime_error {
public:
    SQLiteException(int resultCode, const std::string& message) : std::runtime_error(message), code_(resultCode) {}
    // The SQLite result code (SQLITE_CONSTRAINT, SQLITE_ERROR, ...).
    int Code() const { return code_; }

private:
    int code_;
};

}  // namespace tavro
