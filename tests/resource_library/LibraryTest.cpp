// The picture library as the program sees it: its exports, its pictures'
// headers, its lookup's refusals and that nothing else is exported.
#include <dlfcn.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "resource_library/tavart.h"

namespace {

// Puts the low byte first whatever the host's byte order, and reads single bytes so the pointer
// needs no alignment: 0x28 0x00 gives 40.
std::uint32_t U16(const unsigned char* p) {
    return p[0] | p[1] << 8;
}
// U16 already returns 32 unsigned bits, so the upper half shifts without touching a sign bit. The
// bytes 24 02 00 00 (hex) give 0x224, which is 548.
std::uint32_t U32(const unsigned char* p) {
    return U16(p) | U16(p + 2) << 16;
}

// Asks the dynamic linker which loaded object holds the address of GetInstance, so the path is
// that of the object in use by this process. A failed lookup or a missing name gives an empty
// string, which the caller must check.
QString LibraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GetInstance), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return QString::fromLocal8Bit(info.dli_fname);
}

TEST(PictureLibrary, IdExportsGiveTheirConstantsOnEveryCall) {
    struct Case {
        const char* name;
        int (*get)();
        int id;
    };
    // Three exports share id 162, so the names in the messages are what tells a failing one from
    // the others.
    const Case cases[] = {
        {"GetFishtankID", &GetFishtankID, 162}, {"GetGraffitiID", &GetGraffitiID, 162},
        {"GetMbosID", &GetMbosID, 162},         {"GetSplashID", &GetSplashID, 158},
        {"GetSplash2ID", &GetSplash2ID, 181},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.get(), c.id) << c.name;
        EXPECT_EQ(c.get(), c.id) << c.name << " on a second call";
    }
}

TEST(PictureLibrary, InstanceIsNonzeroAndStable) {
    const int instance = GetInstance();
    EXPECT_NE(instance, 0);
    for (int i = 0; i < 100; ++i) {
        // The value itself is left open; callers may rely only on it being nonzero and not
        // changing while the process runs.
        ASSERT_EQ(GetInstance(), instance);
    }
}

TEST(PictureLibrary, EachPictureIsAPacked8BitBitmapWithAFullColourTable) {
    struct Case {
        int id;
        std::int32_t width;
        std::int32_t height;
    };
    const Case cases[] = {
        {GetSplashID(), 548, 239}, {GetMbosID(), 300, 226}, {GetSplash2ID(), 548, 239}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const unsigned char* data = nullptr;
        size_t size = 0;
        ASSERT_EQ(TavartFindBitmap(GetInstance(), c.id, &data, &size), 1);
        // Must stop the test here when it fails: the checks below read header bytes up to offset
        // 35.
        ASSERT_GE(size, 40u);
        EXPECT_EQ(U32(data + 0), 40u) << "biSize";
        EXPECT_EQ(std::int32_t(U32(data + 4)), c.width) << "biWidth";
        // Read as signed because the sign carries the row order: a negative height would mean rows
        // stored top-down.
        EXPECT_EQ(std::int32_t(U32(data + 8)), c.height) << "biHeight, bottom-up";
        EXPECT_EQ(U16(data + 12), 1u) << "biPlanes";
        EXPECT_EQ(U16(data + 14), 8u) << "biBitCount";
        EXPECT_EQ(U32(data + 16), 0u) << "biCompression";
        EXPECT_EQ(U32(data + 32), 0u) << "biClrUsed: the full table";
        // Rows are padded to a multiple of four bytes; 548 and 300 already are. A 548 x 239
        // picture therefore takes 40 + 1024 + 548 * 239 = 132036 bytes, and the exact comparison
        // rules out both missing rows and trailing bytes.
        const size_t stride = (size_t(c.width) + 3) / 4 * 4;
        EXPECT_EQ(size, 40 + 256 * 4 + stride * size_t(c.height));
    }
}

TEST(PictureLibrary, LookupRefusesWhatItDoesNotHold) {
    // A marker that is compared but never read through. Being non-null, it also shows up a lookup
    // that clears the pointer when it refuses.
    const unsigned char* const untouched = reinterpret_cast<const unsigned char*>("x");
    struct Case {
        const char* what;
        int instance;
        int id;
    };
    const Case cases[] = {
        {"unknown id", GetInstance(), 159},
        {"no bitmap", GetInstance(), -1},
        {"another instance", GetInstance() + 1, GetSplashID()},
        {"no instance", 0, GetSplashID()},
    };
    for (const Case& c : cases) {
        const unsigned char* data = untouched;
        size_t size = 7;
        EXPECT_EQ(TavartFindBitmap(c.instance, c.id, &data, &size), 0) << c.what;
        EXPECT_EQ(data, untouched) << c.what;
        EXPECT_EQ(size, 7u) << c.what;
    }
    // Instance and id are valid here, so the refusal can only come from the one null output
    // pointer in each call.
    size_t size = 0;
    const unsigned char* data = nullptr;
    EXPECT_EQ(TavartFindBitmap(GetInstance(), GetSplashID(), nullptr, &size), 0);
    EXPECT_EQ(TavartFindBitmap(GetInstance(), GetSplashID(), &data, nullptr), 0);
}

TEST(PictureLibrary, ExportsExactlyItsInterface) {
    const QString path = LibraryPath();
    ASSERT_FALSE(path.isEmpty());
    QProcess nm;
    // Lists the dynamic symbol table without the symbols the library merely imports.
    nm.start("nm", {"-D", "--defined-only", path});
    if (!nm.waitForStarted()) {
        GTEST_SKIP() << "nm is not available";
    }
    // Only a missing nm skips the test; once it has started, a timeout or an error code is a
    // failure.
    ASSERT_TRUE(nm.waitForFinished());
    ASSERT_EQ(nm.exitCode(), 0);
    std::set<std::string> exported;
    const QStringList lines = QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        // The output ends in a newline, so the split leaves an empty last line with no fields. On
        // the others the symbol's name is the last field.
        if (!fields.isEmpty()) {
            exported.insert(fields.last().toStdString());
        }
    }
    const std::set<std::string> expected = {"GetFishtankID",   "GetGraffitiID", "GetMbosID",
                                            "GetSplashID",     "GetSplash2ID",  "GetInstance",
                                            "TavartFindBitmap"};
    // Comparing whole sets fails on an extra export as well as on a missing one, so a new export
    // has to be added to the list above.
    EXPECT_EQ(exported, expected);
}

TEST(PictureLibrary, TheProgramNeedsItAtLoadTime) {
    const QString program = QStringLiteral(TAVRIN_BINARY_DIR "/shell/tavrin");
    QProcess readelf;
    readelf.start("readelf", {"-d", program});
    // The order matters: the exit code means something only after the process has started and
    // finished. A nonzero code, as for a program that has not been built, skips the test.
    if (!readelf.waitForStarted() || !readelf.waitForFinished() || readelf.exitCode() != 0) {
        GTEST_SKIP() << "readelf or the program is not available";
    }
    const QString dynamic = QString::fromLocal8Bit(readelf.readAllStandardOutput());
    EXPECT_TRUE(dynamic.contains(QRegularExpression(R"(\(NEEDED\).*\[libtavart\.so\])")));
    // Either tag will do, since linkers differ in which one they write for a run-time search path.
    EXPECT_TRUE(dynamic.contains(QRegularExpression(R"(\((RUNPATH|RPATH)\))")));
}

}  // namespace
