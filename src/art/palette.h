#pragma once
// The colours of the game's interface, shared by every scene's builders and
// by the desktop's stand-in host panels, so a dialog looks the same wherever
// it is built. Header only (glm): the headless builders use it without the
// rest of art. RGBA, each channel 0..1, straight alpha.
#include <glm/vec4.hpp>

namespace art::palette {

inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Text and dark marks on light cards and buttons.
inline constexpr glm::vec4 kInk{0.18f, 0.16f, 0.22f, 1.0f};
// The see-through black laid over the screen behind a modal dialog.
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
// A dialog's card: warm off-white.
inline constexpr glm::vec4 kCard{1.0f, 0.97f, 0.92f, 1.0f};
// Painted wood of the room's window frame and sill: a warm cream.
inline constexpr glm::vec4 kWarmWood{0.98f, 0.91f, 0.80f, 1.0f};
// The coins' gold, for figures of coins won.
inline constexpr glm::vec4 kCoinGold{0.95f, 0.62f, 0.10f, 1.0f};

}  // namespace art::palette
