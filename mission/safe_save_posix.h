#pragma once

// POSIX only: seams through which tests reach what fault injection tools and
// this machine's file systems cannot.

#include <sys/types.h>

#include <cstddef>

namespace qor::detail {

// The calls of the save that preloaded fault injection cannot wrap, and
// those of a rewrite in place, after which a test may fill the disk.
struct SaveSystemCalls {
    int (*linkat)(int, const char*, int, const char*, int);
    int (*fchmod)(int, mode_t);
    int (*fchown)(int, uid_t, gid_t);
    int (*fallocate)(int, int, off_t, off_t);
    ssize_t (*pwrite)(int, const void*, size_t, off_t);
    int (*ftruncate)(int, off_t);
    ssize_t (*getrandom)(void*, size_t, unsigned);
};

// The calls the save makes; a test may swap them and must put them back.
SaveSystemCalls& saveSystemCalls();

// Whether the save creates its new file unnamed (O_TMPFILE, where the file
// system offers it). Off, it always takes the named temporary that file
// systems without unnamed files need.
void allowUnnamedTemporaries(bool allowed);

}  // namespace qor::detail
