// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded after libfiu's POSIX preload library: the calls relative to a
// folder's descriptor, which that library does not wrap, fail on the fail
// points of the calls they stand for, with the error the point was given.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
// The fail points are checked only where this is defined.
#define FIU_ENABLE 1
#include <fiu.h>

namespace {

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool fails(const char* point) {
    if (!fiu_fail(point))
        return false;
    errno = int(reinterpret_cast<intptr_t>(fiu_failinfo()));
    return true;
}

} // namespace

extern "C" int renameat(int from_folder, const char* from, int to_folder, const char* to) {
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    return fails("posix/io/dir/rename") ? -1 : real(from_folder, from, to_folder, to);
}

extern "C" int renameat2(int from_folder, const char* from, int to_folder, const char* to,
                         unsigned int flags) {
    static const auto real =
        next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return fails("posix/io/dir/rename") ? -1 : real(from_folder, from, to_folder, to, flags);
}
