#pragma once

#include <cstdint>

namespace kavo {

// The sounds and music tracks by number, as `scenes/services.json` lists them. Each action the
// player takes has a sound of its own, so that placing, finishing, claiming, opening and buying
// are told apart by ear.
namespace Sounds {
constexpr std::int32_t kLogo = 0;
constexpr std::int32_t kPickUp = 1;    // a piece picked up, a set's model shown
constexpr std::int32_t kBox = 2;       // a box shown, the packs tab
constexpr std::int32_t kSpawn = 3;     // a batch of pieces on the floor
constexpr std::int32_t kPlace = 4;     // a brick placed
constexpr std::int32_t kWrongTap = 5;  // a piece that does not fit
constexpr std::int32_t kFanfare = 6;   // a set completed
constexpr std::int32_t kClaim = 7;     // a reward claimed or granted
constexpr std::int32_t kPackOpen = 8;  // a pack opening: build-up, then the reveal at 2 s
constexpr std::int32_t kPurchase = 9;  // a purchase in the shop
constexpr std::int32_t kButton = 10;   // a button pressed
constexpr std::int32_t kCount = 11;
}  // namespace Sounds

namespace MusicTracks {
constexpr std::int32_t kMenu = 0;
constexpr std::int32_t kBuild = 1;
constexpr std::int32_t kCount = 2;
}  // namespace MusicTracks

}  // namespace kavo
