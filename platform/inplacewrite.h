// Writing a few bytes into an existing file in place, all or nothing.
#pragma once
#include <cstddef>
#include <string>

namespace plat {

// Writes size bytes at byte offset of the existing ordinary file path (offset at most the
// file's length: the write may extend the file but leaves no hole). A write that fails
// part-way (a full disk while the file grows, an I/O error, a file-size limit) is undone:
// the bytes it covered get their old values back and the file its old length. Returns the
// file's length afterwards, or -1 on failure.
long long writeInPlace(const std::string& path, long long offset, const void* data,
                       size_t size);

}  // namespace plat
