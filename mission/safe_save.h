#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qor {

// A failure to save a mission; what() is the message shown to the user.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the file at fileName with exactly the given bytes, so that it holds
// either the earlier contents or the new ones, never a mix. Throws SaveError
// with "Cannot create file <fileName>" or "Stream write error".
void replaceFile(const std::string& fileName, std::string_view bytes);

}  // namespace qor
