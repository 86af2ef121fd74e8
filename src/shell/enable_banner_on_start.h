#pragma once

#include "platform/component.h"

namespace kavo {

// A marker of the scene data; it does nothing.
class EnableBannerOnStart : public ComponentT<EnableBannerOnStart> {};

}  // namespace kavo
