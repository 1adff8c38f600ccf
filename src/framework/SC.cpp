/*
 * Builds the message for a failed SC::Resolve, with the type's name demangled through the C++ ABI.
 */
#include "framework/SC.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tavro {

std::string SC::MissingMessage(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates the text with malloc, so std::free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name();
    return "The given key '" + name + "' was not present in the dictionary.";
}

}  // namespace tavro
