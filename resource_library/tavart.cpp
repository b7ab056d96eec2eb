// The library's exports: fixed picture ids and a lookup over the pictures
// embedded at build time (see embed_bitmap.cmake).
#include "resource_library/tavart.h"

#include <cstdint>

#include "tavart_pictures.h"

#define TAVART_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kFormBackgroundId = 162;
constexpr int kSplashId = 158;
constexpr int kSplash2Id = 181;

// There is one module and it lives for the whole run, so its instance is a
// constant; nonzero so that callers can tell it from "no instance".
constexpr int kInstance = 0x54564152;

// The embedded files are whole .bmp files; the packed picture follows the
// 14-byte file header.
constexpr size_t kFileHeaderSize = 14;

struct Picture {
    int id;
    const unsigned char* file;
    size_t fileSize;
};

const Picture kPictures[] = {
    {kSplashId, tavart_splash_bmp, sizeof tavart_splash_bmp},
    {kFormBackgroundId, tavart_form_bmp, sizeof tavart_form_bmp},
    {kSplash2Id, tavart_splash2_bmp, sizeof tavart_splash2_bmp},
};

}  // namespace

TAVART_EXPORT int GetFishtankID(void) {
    return kFormBackgroundId;
}
TAVART_EXPORT int GetGraffitiID(void) {
    return kFormBackgroundId;
}
TAVART_EXPORT int GetMbosID(void) {
    return kFormBackgroundId;
}
TAVART_EXPORT int GetSplashID(void) {
    return kSplashId;
}
TAVART_EXPORT int GetSplash2ID(void) {
    return kSplash2Id;
}
TAVART_EXPORT int GetInstance(void) {
    return kInstance;
}

TAVART_EXPORT int TavartFindBitmap(int instance, int id, const unsigned char** data, size_t* size) {
    if (instance != kInstance || data == nullptr || size == nullptr) {
        return 0;
    }
    for (const Picture& picture : kPictures) {
        if (picture.id == id && picture.fileSize > kFileHeaderSize) {
            *data = picture.file + kFileHeaderSize;
            *size = picture.fileSize - kFileHeaderSize;
            return 1;
        }
    }
    return 0;
}
