#pragma once
// JSON as text, for output lines and inspectors.
#include <string>

#include "platform/core/fields.h"

namespace platform {

// `value` as compact JSON text (no blanks). Text from outside (a script line,
// a stored name, a host message) need not be valid UTF-8: every byte that is
// not is written as U+FFFD instead of failing, so printing never throws.
std::string JsonText(const Json& value);

}  // namespace platform
