/*
 * Serves small blocks from large chunks, with sizes rounded up to a multiple of kAlignment and one
 * list of released blocks per size. Allocate looks in that list first, then cuts from the newest
 * chunk, and fetches another chunk when the rest is too short. Release puts the block back at the
 * head of its list. One spin lock guards this state, and requests above kLargestBlock go past it
 * uncounted.
 */
#include "platform/object_pool.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KAVO_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVO_POOL_ASAN 1
#endif
#endif

#ifdef KAVO_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define KAVO_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KAVO_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define KAVO_POOL_POISON(p, n) ((void)(p), (void)(n))
#define KAVO_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace kavo {
namespace {

// 1024 / 16 gives 64 sizes: 16, 32 and so on up to 1024.
constexpr std::size_t kClasses = ObjectPool::kLargestBlock / ObjectPool::kAlignment;

// Lives in the first bytes of a released block, so the lists need no memory of their own.
struct FreeBlock {
  FreeBlock* next;
};

// Held for a few instructions at a time: a spin costs less than a mutex's two atomic steps.
class SpinLock {
 public:
  void lock() noexcept {
    // After a failed attempt, wait with plain reads, which disturb the other cores less than
    // repeated writes, then try to take the flag again.
    while (flag_.test_and_set(std::memory_order_acquire))
      while (flag_.test(std::memory_order_relaxed))
        std::this_thread::yield();
  }
  void unlock() noexcept { flag_.clear(std::memory_order_release); }

 private:
  std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};

struct PoolState {
  SpinLock mutex;
  std::array<FreeBlock*, kClasses> free{};
  std::vector<void*> chunks;  // kept for the whole run
  char* cursor = nullptr;     // the unused rest of the newest chunk
  std::size_t left = 0;
  std::size_t inUse = 0;
};

// Never destroyed: objects may be released while the program ends.
PoolState& State() {
  static PoolState* state = new PoolState;
  return *state;
}

// Rounds up to a class index: 1 to 16 bytes give 0, 17 gives 1 and 1024 gives 63. Zero would wrap
// around, so callers raise it to 1 first.
std::size_t ClassOf(std::size_t bytes) {
  return (bytes + ObjectPool::kAlignment - 1) / ObjectPool::kAlignment - 1;
}

}  // namespace

bool ObjectPool::Enabled() {
  // Read once and then fixed, because a block must be released the same way it was allocated.
  static const bool enabled = [] {
    const char* setting = std::getenv("KAVO_OBJECT_POOL");
    return !(setting && std::strcmp(setting, "0") == 0);
  }();
  return enabled;
}

void* ObjectPool::Allocate(std::size_t bytes) {
  if (bytes == 0)
    bytes = 1;
  if (bytes > kLargestBlock)
    return ::operator new(bytes);
  const std::size_t cls = ClassOf(bytes);
  const std::size_t size = (cls + 1) * kAlignment;
  PoolState& state = State();
  if (!Enabled()) {
    {
      // Covers the counter alone; the general allocator runs outside the lock.
      std::lock_guard<SpinLock> lock(state.mutex);
      state.inUse += size;
    }
    return ::operator new(size, std::align_val_t(kAlignment));
  }
  std::lock_guard<SpinLock> lock(state.mutex);
  state.inUse += size;
  if (FreeBlock* block = state.free[cls]) {
    // Must come before the read of next, which lies inside the poisoned block.
    KAVO_POOL_UNPOISON(block, size);
    state.free[cls] = block->next;
    return block;
  }
  // A new chunk of 65536 bytes is larger than any pooled block, so the cut below always fits.
  if (state.left < size) {
    // The rest of the old chunk (smaller than this block) stays unused.
    auto* chunk = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t(kAlignment)));
    state.chunks.push_back(chunk);
    state.cursor = chunk;
    state.left = kChunkBytes;
    KAVO_POOL_POISON(chunk, kChunkBytes);
  }
  void* block = state.cursor;
  state.cursor += size;
  state.left -= size;
  KAVO_POOL_UNPOISON(block, size);
  return block;
}

void ObjectPool::Release(void* block, std::size_t bytes) noexcept {
  if (!block)
    return;
  if (bytes == 0)
    bytes = 1;
  if (bytes > kLargestBlock) {
    ::operator delete(block);
    return;
  }
  // The class is worked out again from the size, so a size of another class would put the block in
  // the wrong list.
  const std::size_t cls = ClassOf(bytes);
  const std::size_t size = (cls + 1) * kAlignment;
  PoolState& state = State();
  if (!Enabled()) {
    {
      std::lock_guard<SpinLock> lock(state.mutex);
      state.inUse -= size;
    }
    ::operator delete(block, std::align_val_t(kAlignment));
    return;
  }
  std::lock_guard<SpinLock> lock(state.mutex);
  state.inUse -= size;
  auto* free = static_cast<FreeBlock*>(block);
  // The link is written before the block is poisoned. The block released last is reused first.
  free->next = state.free[cls];
  state.free[cls] = free;
  // Whatever still reads the object after its release is caught by the address checker.
  KAVO_POOL_POISON(block, size);
}

std::size_t ObjectPool::BytesInUse() {
  PoolState& state = State();
  std::lock_guard<SpinLock> lock(state.mutex);
  return state.inUse;
}

}  // namespace kavo
