#pragma once
// How far two pictures are apart: the sum of their channel differences, or
// a huge number when their sizes differ.
#include <cstdlib>

#include "platform/desktop/picture_catalogue.h"

namespace art::testing {

inline int Difference(const platform::desktop::Picture& a, const platform::desktop::Picture& b) {
  if (a.width != b.width || a.height != b.height) return 1 << 30;
  int d = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i)
    d += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
  return d;
}

}  // namespace art::testing
