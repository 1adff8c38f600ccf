#pragma once
// The failures the framework and the data layer raise. Rules never throw: they log and answer a
// neutral result.

#include <stdexcept>
#include <string>

namespace tavro {

// A call that is not valid in the object's current state ("attempt to update ... after deleted").
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An argument that is not acceptable; `ParamName` names it.
class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException("Value cannot be null. (Parameter '" + paramName + "')", paramName) {}
};

// A lookup of a key that is not present.
class KeyNotFoundException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// An operation the object does not offer ("This dictionary is read-only").
class NotSupportedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A text that does not have the expected form (a version part that is not a number).
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tavro
