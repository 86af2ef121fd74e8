#pragma once

namespace kavo {

// Keyboard keys the game listens to on the desktop (the letters by their place on the key
// caps, whatever the layout writes).
enum class Key {
  Escape,
  Enter,
  Space,
  F11,
  Left,
  Right,
  Up,
  Down,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
};

}  // namespace kavo
