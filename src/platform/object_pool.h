#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace kavo {

// Memory for scene objects and components. A model of thousands of bricks makes and drops
// tens of thousands of small objects at once; taking their blocks from large chunks, one after
// the other, keeps the objects of one brick side by side and spares the general allocator's
// slow paths after a large scene went away. A released block waits in a list of its size for
// the next object of that size; chunks are kept for the whole run. Safe from any thread.
class ObjectPool {
 public:
  // Blocks up to this size come from the pool; larger ones from the general allocator.
  static constexpr std::size_t kLargestBlock = 1024;
  static constexpr std::size_t kAlignment = 16;
  static constexpr std::size_t kChunkBytes = 64 * 1024;

  static void* Allocate(std::size_t bytes);
  // `bytes` is the size that was asked of Allocate.
  static void Release(void* block, std::size_t bytes) noexcept;

  // False when KAVO_OBJECT_POOL=0 is set: every block then comes from the general allocator,
  // so that a leak checker sees each object on its own (the soak runs this way).
  static bool Enabled();
  // Bytes of the blocks handed out and not released yet (for tests and figures).
  static std::size_t BytesInUse();
};

// Allocator for std::allocate_shared: the object and its counts share one pooled block.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() noexcept = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if constexpr (alignof(T) > ObjectPool::kAlignment) {
      return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    } else {
      if (n > static_cast<std::size_t>(-1) / sizeof(T))
        throw std::bad_array_new_length();
      return static_cast<T*>(ObjectPool::Allocate(n * sizeof(T)));
    }
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if constexpr (alignof(T) > ObjectPool::kAlignment)
      ::operator delete(p, std::align_val_t(alignof(T)));
    else
      ObjectPool::Release(p, n * sizeof(T));
  }
  template <class U>
  friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
    return true;
  }
};

// std::make_shared with the object's block taken from the pool.
template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
  return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace kavo
