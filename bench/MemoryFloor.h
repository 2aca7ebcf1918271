#pragma once

#include <cstddef>
#include <cstdint>

// The physical limits that figures are measured against: memory on huge pages, and bytes
// written past the caches, where what is written is not read again soon.

// A fresh block on huge pages, every page in place, as the pixel core gets one for a large
// picture it writes around the cache (of 24 or 8 bits): aligned to a huge page,
// advised to use them, and populated for writing in one call.
// Freed with std::free; a block of this size goes back to the system then, and the next is as
// fresh. Throws std::bad_alloc when the system has no room.
void* FreshHugePageBlock(std::size_t bytes);
// The same without laying its pages in: the kernel clears each as it is first written.
void* FreshHugePageBlockAsWritten(std::size_t bytes);

// Every byte of `bytes` at `to` written with stores that bypass the caches.
void StreamFill(void* to, std::size_t bytes, std::uint8_t value);

// `bytes` from `from` to `to`, the writes bypassing the caches.
void StreamCopy(void* to, const void* from, std::size_t bytes);

// Every byte of `bytes` at `to` written, and for each 64 of them `loads` times 16 bytes read
// from `from` on, in order: the bytes a decoder must read beside those it writes, 1 or 3, with
// nothing worked out from them. `around` writes them with stores that bypass the caches, and
// otherwise through them. `from` holds at least bytes / 4 * loads bytes.
void FillReading(void* to, std::size_t bytes, const void* from, int loads, bool around);
