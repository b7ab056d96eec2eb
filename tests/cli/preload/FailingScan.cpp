// Preloaded into a run of the tool: once a data file has been renamed into
// place, every directory scan fails with EIO after its first entry, as a
// failing disk does. The first entry is let through so that the failure
// comes from a scan's step, not from its start.
#include <dirent.h>
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool dataFileReplaced = false;
DIR* lastScanned = nullptr;

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool EndsWith(const char* text, const char* end) {
    const std::size_t n = std::strlen(text), m = std::strlen(end);
    return n >= m && std::strcmp(text + n - m, end) == 0;
}

// Whether this read of `dir` is to fail.
bool Fails(DIR* dir) {
    if (!dataFileReplaced)
        return false;
    if (dir != lastScanned) {
        lastScanned = dir;
        return false;
    }
    errno = EIO;
    return true;
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    if (result == 0 && EndsWith(to, ".DDG"))
        dataFileReplaced = true;
    return result;
}

dirent* readdir(DIR* dir) {
    static const auto real = Next<dirent* (*)(DIR*)>("readdir");
    return Fails(dir) ? nullptr : real(dir);
}

dirent64* readdir64(DIR* dir) {
    static const auto real = Next<dirent64* (*)(DIR*)>("readdir64");
    return Fails(dir) ? nullptr : real(dir);
}

// A new scan may be given the address of one just closed: it is still a new
// scan, whose first entry is let through.
int closedir(DIR* dir) {
    static const auto real = Next<int (*)(DIR*)>("closedir");
    if (dir == lastScanned)
        lastScanned = nullptr;
    return real(dir);
}

}  // extern "C"
