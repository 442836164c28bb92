#pragma once

// A runtime error of the forms layer: a number and a description, as the
// user sees them in the error box. The pure libraries throw standard
// exceptions; fromException maps those onto the same numbers.

#include <exception>
#include <stdexcept>
#include <string>

namespace forms {

class RuntimeError : public std::runtime_error
{
public:
    enum Number : int {
        Overflow = 6,
        OutOfMemory = 7,
        SubscriptOutOfRange = 9,
        InvalidProcedureCall = 5,
        InvalidPropertyValue = 380,
    };

    RuntimeError(int number, const std::string &description)
        : std::runtime_error(description),
          m_number(number)
    {}
    explicit RuntimeError(Number number);

    [[nodiscard]] int number() const { return m_number; }

    // The runtime error that an exception leaving a handler stands for.
    [[nodiscard]] static RuntimeError fromException(std::exception_ptr error);

private:
    int m_number;
};

} // namespace forms
