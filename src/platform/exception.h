#pragma once

#include <exception>
#include <string>

// The one error type of the system. It carries a CP932 message, as the index errors of the
// primitives, of TLightStrings and of the property-grid rows raise it; nothing else in the
// system throws.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};
