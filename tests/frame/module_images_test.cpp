// The module carries its pictures as PNG resources of the sizes the status
// box and the settings dialog draw them at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "frame_fixture.h"
#include "win/resources.h"

namespace {

// PNG stores integers with the high byte first, so 00 00 03 52 gives 850 on a host of either byte
// order. The casts come before the shifts because a byte above 127 shifted by 24 would overflow a
// signed int.
uint32_t BigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

class ModuleImagesTest : public FrameFixture {};

TEST_F(ModuleImagesTest, EveryPictureIsAnEightBitRgbaPngOfItsSize)
{
    struct Picture {
        int id;
        uint32_t width, height;
    };
    std::vector<Picture> pictures;
    for (int id = 130; id <= 139; ++id)
        pictures.push_back(Picture{id, 103, 56});
    pictures.push_back(Picture{140, 850, 54});
    pictures.push_back(Picture{141, 850, 54});
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.id);
        HRSRC found = FindResourceW(g_hInstance, MAKEINTRESOURCEW(p.id), L"PNG_DATA");
        ASSERT_NE(found, nullptr);
        const DWORD size = SizeofResource(g_hInstance, found);
        // Eight signature bytes and the 25-byte IHDR chunk make 33, so the fixed offsets read
        // below, the last being 25, stay inside the resource.
        ASSERT_GT(size, 33u);
        const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(g_hInstance, found)));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::memcmp(data, "\x89PNG\r\n\x1a\n", 8), 0);
        EXPECT_EQ(std::memcmp(data + 12, "IHDR", 4), 0);
        EXPECT_EQ(BigEndian32(data + 16), p.width);
        EXPECT_EQ(BigEndian32(data + 20), p.height);
        EXPECT_EQ(data[24], 8) << "bit depth";
        EXPECT_EQ(data[25], 6) << "colour type RGBA";
    }
    // The next id must be free, which fixes 141 as the end of the range.
    EXPECT_EQ(FindResourceW(g_hInstance, MAKEINTRESOURCEW(142), L"PNG_DATA"), nullptr);
}

}  // namespace
