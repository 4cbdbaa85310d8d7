// Writing a few bytes into an existing file in place, all or nothing.
#pragma once
#include <cstddef>
#include <string>

namespace plat {

// Writes size bytes at byte offset of the existing ordinary file path (offset at most the
// file's length: the write may extend the file but leaves no hole). A write that fails
// part-way (a full disk while the file grows, an I/O error, a file-size limit) is undone:
// the bytes it covered get their old values back and the file its old length. So is one
// whose bytes were all written but whose sync or close then failed: the file may or may not
// hold them, so the old ones are written back (after a failed close, through a new
// descriptor). Returns the file's length afterwards, or -1 on failure.
// The undo is itself a write: on a disk that fails for good it fails too, and the file may
// then keep some of the new bytes, although the result is -1. Nothing left to do from here
// could put it back; the caller reports the failure and keeps its memory as before.
long long writeInPlace(const std::string& path, long long offset, const void* data, size_t size);

}  // namespace plat
