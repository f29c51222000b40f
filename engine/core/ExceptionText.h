#pragma once
#include <exception>
#include <string>

namespace vb {

// What an exception says, for logs and error handlers ("unknown error" when it is no std::exception).
inline std::string ExceptionText(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

}  // namespace vb
