/*
 * Dumps on one line; the default strict handler throws on invalid UTF-8.
 */
#include "platform/core/json_text.h"

namespace platform {

std::string JsonText(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

}  // namespace platform
