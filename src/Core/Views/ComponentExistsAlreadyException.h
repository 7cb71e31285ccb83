#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Palquin::Core::Views {

class ComponentExistsAlreadyException : public std::runtime_error {
public:
    ComponentExistsAlreadyException() : std::runtime_error("The component exists already.") {}
    explicit ComponentExistsAlreadyException(const std::string& message) : std::runtime_error(message) {}
    ComponentExistsAlreadyException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), inner(std::move(inner)) {}

    std::exception_ptr inner;
};

}  // namespace Palquin::Core::Views
