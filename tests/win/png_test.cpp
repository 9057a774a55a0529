// PNG images through global memory, streams and GDI+ bitmaps, as images are
// loaded from a module's resources; damaged data must fail cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "paint_fixture.h"

namespace {

using namespace Gdiplus;

// Builds w * h test pixels row by row as 0xAARRGGBB, so pixel (x, y) is at y * w + x. In a 3 by 2
// image pixel (2, 1) is entry 5: red 40, green 30, blue 3, which is 0xFF281E03. Entries 1 and 2
// are overwritten, so the image needs at least three pixels. From x = 13 or y = 9 on, red or green
// outgrows its eight bits and runs into the channel above.
std::vector<uint32_t> Pixels(int w, int h)
{
    std::vector<uint32_t> argb(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            argb[size_t(y) * w + x] = 0xFF000000u | uint32_t(x * 20) << 16 | uint32_t(y * 30) << 8 | uint32_t(x + y);
    argb[1] = 0x00000000u;   // fully transparent
    argb[2] = 0x80FF8040u;   // half transparent
    return argb;
}

// The bitmap made as a module's resource loader makes it: a movable block,
// a stream over it, the bitmap from the stream.
class PngLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counts taken here are the baseline. TearDown compares with them and not with zero,
        // so blocks and streams that were alive before the test do no harm.
        m_blocks = cadhost::LiveGlobalBlocks();
        m_streams = cadhost::LiveStreams();
    }
    void TearDown() override
    {
        // The locals of a test body are destroyed before TearDown runs, so images held by a
        // unique_ptr have already let go of what they kept.
        EXPECT_EQ(cadhost::LiveGlobalBlocks(), m_blocks);
        EXPECT_EQ(cadhost::LiveStreams(), m_streams);
    }

    // Returns the bitmap after both the stream and the block are gone. Callers read its size and
    // pixels later, so the bitmap has to have its own copy of everything by the time FromStream
    // returns.
    std::unique_ptr<Bitmap> Load(const std::vector<unsigned char>& bytes)
    {
        HGLOBAL buffer = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        EXPECT_NE(buffer, nullptr);
        void* data = GlobalLock(buffer);
        EXPECT_NE(data, nullptr);
        // An empty vector may give a null data(), which memcpy must not be handed even for zero
        // bytes. The block itself is still expected to be allocated and lockable at size 0.
        if (!bytes.empty())
            std::memcpy(data, bytes.data(), bytes.size());
        IStream* stream = nullptr;
        // FALSE leaves the block with the caller, which is why it is freed by hand below, after
        // the stream's release.
        EXPECT_EQ(CreateStreamOnHGlobal(buffer, FALSE, &stream), S_OK);
        std::unique_ptr<Bitmap> bitmap(Bitmap::FromStream(stream));
        // Release returns the references that remain. Zero here means the bitmap kept none on the
        // stream.
        EXPECT_EQ(stream->Release(), 0u);
        GlobalUnlock(buffer);
        EXPECT_EQ(GlobalFree(buffer), nullptr);
        return bitmap;
    }

    int m_blocks = 0;
    int m_streams = 0;
};

TEST_F(PngLoad, DecodesToThePixelsThatWereWritten)
{
    const int w = 7, h = 5;
    const std::vector<uint32_t> argb = Pixels(w, h);
    std::unique_ptr<Bitmap> bitmap = Load(painttest::MakePng(w, h, argb));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetLastStatus(), Ok);
    EXPECT_EQ(bitmap->GetWidth(), UINT(w));
    EXPECT_EQ(bitmap->GetHeight(), UINT(h));
    EXPECT_EQ(bitmap->GetPixelFormat(), PixelFormat32bppARGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color color;
            ASSERT_EQ(bitmap->GetPixel(x, y, &color), Ok);
            const uint32_t expected = argb[size_t(y) * w + x];
            // Alpha 0xFF and alpha 0 come back bit for bit. Only pixel (2, 0), 0x80FF8040, takes
            // the other branch.
            if ((expected >> 24) == 0xFF || (expected >> 24) == 0) {
                EXPECT_EQ(color.GetValue(), expected) << x << "," << y;
            } else {
                // Premultiplied storage rounds translucent colours a little.
                EXPECT_EQ(color.GetA(), expected >> 24);
                // Blue shows the loss: 0x40 is 64, stored as 64 * 128 / 255, about 32, and read
                // back as 32 * 255 / 128, about 63.75.
                EXPECT_NEAR(color.GetR(), (expected >> 16) & 0xFF, 2);
                EXPECT_NEAR(color.GetG(), (expected >> 8) & 0xFF, 2);
                EXPECT_NEAR(color.GetB(), expected & 0xFF, 2);
            }
        }
}

TEST_F(PngLoad, MemoryStreamAndImageFromStreamGiveTheSameImage)
{
    const std::vector<unsigned char> bytes = painttest::MakePng(3, 2, Pixels(3, 2));
    IStream* stream = SHCreateMemStream(bytes.data(), UINT(bytes.size()));
    ASSERT_NE(stream, nullptr);
    std::unique_ptr<Image> image(Image::FromStream(stream));
    // The test gives up its own reference before the image is drawn, so the image must not rely on
    // the caller to keep the stream.
    stream->Release();
    ASSERT_EQ(image->GetLastStatus(), Ok);
    EXPECT_EQ(image->GetWidth(), 3u);
    Bitmap drawn(3, 2);
    Graphics graphics(&drawn);
    ASSERT_EQ(graphics.DrawImage(image.get(), 0, 0), Ok);
    Color color;
    drawn.GetPixel(2, 1, &color);
    // Entry 5 is pixel (2, 1), which is opaque, so drawing it over the blank bitmap must give the
    // exact value.
    EXPECT_EQ(color.GetValue(), Pixels(3, 2)[5]);
}

TEST_F(PngLoad, DamagedDataGivesAFailedBitmapThatDrawsNothing)
{
    const std::vector<unsigned char> good = painttest::MakePng(16, 16, Pixels(16, 16));
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // The cuts follow the PNG layout: 8 bytes of signature, then a 25 byte header chunk ending at
    // 33 (length 4, type 4, data 13, check sum 4). The closing chunk has no data and takes the
    // last 12 bytes.
    std::vector<Case> cases = {
        {"empty", {}},
        {"signature only", std::vector<unsigned char>(good.begin(), good.begin() + 8)},
        {"header only", std::vector<unsigned char>(good.begin(), good.begin() + 33)},
        {"half", std::vector<unsigned char>(good.begin(), good.begin() + ptrdiff_t(good.size() / 2))},
        {"no end chunk", std::vector<unsigned char>(good.begin(), good.end() - 12)},
        {"not an image", std::vector<unsigned char>(200, 'x')},
    };
    std::vector<unsigned char> badData = good;
    // Counted from the end there are 12 bytes of end chunk and 4 of check sum, so this byte is the
    // first of the last four data bytes. XOR with a nonzero value is sure to change it.
    badData[good.size() - 20] ^= 0x5A;  // inside the image data: its check sum no longer fits
    cases.push_back({"bad image data", badData});
    std::vector<unsigned char> huge = good;
    // The width starts at offset 16, after the signature and the chunk's length and type, high
    // byte first. 16 becomes 0x7F000010.
    huge[16] = 0x7F;  // a width of about two thousand million pixels
    cases.push_back({"huge header", huge});
    std::vector<unsigned char> zero = good;
    std::memset(&zero[16], 0, 4);
    cases.push_back({"zero width", zero});

    Bitmap area(4, 4);
    Graphics graphics(&area);
    for (const Case& c : cases) {
        std::unique_ptr<Bitmap> bitmap = Load(c.bytes);
        // Failure is told by the status of the object and not by a null pointer, so the pointer
        // must be valid before the status is asked.
        ASSERT_NE(bitmap, nullptr) << c.name;
        EXPECT_NE(bitmap->GetLastStatus(), Ok) << c.name;
        EXPECT_NE(bitmap->GetLastStatus(), Ok) << c.name;
        EXPECT_EQ(bitmap->GetWidth(), 0u) << c.name;
        EXPECT_EQ(graphics.DrawImage(bitmap.get(), Rect(0, 0, 4, 4)), InvalidParameter) << c.name;
        Color color;
        EXPECT_EQ(bitmap->GetPixel(0, 0, &color), InvalidParameter) << c.name;
    }
    std::unique_ptr<Bitmap> noStream(Bitmap::FromStream(nullptr));
    EXPECT_EQ(noStream->GetLastStatus(), InvalidParameter);
}

TEST_F(PngLoad, StreamsCountReferencesAndFreeTheirBlockWhenAsked)
{
    IStream* stream = nullptr;
    // With no handle given the stream allocates a block of its own, and TRUE makes the last
    // Release free it.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    EXPECT_EQ(cadhost::LiveGlobalBlocks(), m_blocks + 1);
    ULONG written = 0;
    ASSERT_EQ(stream->Write("abcdef", 6, &written), S_OK);
    EXPECT_EQ(written, 6u);
    LARGE_INTEGER move{};
    move.QuadPart = 2;
    ULARGE_INTEGER position{};
    ASSERT_EQ(stream->Seek(move, STREAM_SEEK_SET, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 2u);
    char buffer[8] = {};
    ULONG read = 0;
    // Four bytes are left after position 2, so a request for eight gives those four and S_FALSE.
    // The zeroed buffer ends the text for the comparison.
    EXPECT_EQ(stream->Read(buffer, 8, &read), S_FALSE);
    EXPECT_EQ(read, 4u);
    EXPECT_STREQ(buffer, "cdef");
    move.QuadPart = -10;
    // The position is 6 after the read, so ten back would lie before the start.
    EXPECT_NE(stream->Seek(move, STREAM_SEEK_CUR, &position), S_OK);
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 6u);
    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(stream, &block), S_OK);
    EXPECT_EQ(GlobalSize(block), 6u);

    IStream* again = nullptr;
    ASSERT_EQ(stream->QueryInterface(IID_IStream, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, stream);
    // QueryInterface added a second reference to the same object. The block must outlive the first
    // Release and go with the second.
    EXPECT_EQ(stream->Release(), 1u);
    EXPECT_EQ(cadhost::LiveGlobalBlocks(), m_blocks + 1);
    EXPECT_EQ(again->Release(), 0u);
    EXPECT_EQ(cadhost::LiveGlobalBlocks(), m_blocks);
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, nullptr), E_INVALIDARG);
}

TEST_F(PngLoad, GlobalMemoryLocksAndRefusesASecondFree)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(block, nullptr);
    void* first = GlobalLock(block);
    void* second = GlobalLock(block);
    EXPECT_EQ(first, second);
    // Two locks need two unlocks. The first leaves one lock and returns TRUE. The second reaches
    // zero and returns FALSE with last error 0, and the 1 set before it shows that the 0 was
    // really written. A third finds no lock and is an error.
    EXPECT_TRUE(GlobalUnlock(block));
    SetLastError(1);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_EQ(GlobalFree(block), nullptr);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalLock(block), nullptr);
    // A stream keeps its bytes even when the block goes first.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(data), "xyz", 3);
    GlobalUnlock(data);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(data, FALSE, &stream), S_OK);
    EXPECT_EQ(GlobalFree(data), nullptr);
    char out[4] = {};
    ULONG read = 0;
    stream->Read(out, 3, &read);
    EXPECT_STREQ(out, "xyz");
    stream->Release();
}

}  // namespace
