#pragma once
// Room made ahead in a buffer: reserve alone leaves pages that the first use then touches one
// by one, which a call must not do while the other nodes wait for the files' lock.
#include <cstddef>

namespace kestrine {

// Capacity for count elements, every page of it written once; what the buffer holds stays.
template <typename Buffer>
void MakeTouchedRoom(Buffer& buffer, std::size_t count) {
  if (buffer.capacity() >= count) return;
  const std::size_t used = buffer.size();
  buffer.resize(count);
  buffer.resize(used);
}

}  // namespace kestrine
