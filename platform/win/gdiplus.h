// GDI+: start-up, colours and geometry, brushes and pens, images and
// bitmaps (PNG decoding from streams), and Graphics painting with Cairo on a
// bitmap's raster or on a DC's raster.
//
// Coordinates follow GDI+'s default pixel offset: a pixel's centre lies on
// whole coordinates, so strokes are centred on pixels and a fill of (0, 0,
// 10, 10) covers pixels 0 to 9. With smoothing off, lines include both end points.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "win/gdi.h"
#include "win/stream.h"
#include "win/wintypes.h"

namespace winimpl {
// Declared without its definition, which is enough here because the classes below hold it through
// shared_ptr, and that accepts an incomplete type.
class CRaster;
}

namespace Gdiplus {

typedef float REAL;
typedef int INT;
// Alpha is the top byte, followed by red, green and blue, so 0x80FF0000 is red at alpha 128. The
// word does not tell whether its colours are premultiplied; that depends on the pixel format it is
// used with.
typedef uint32_t ARGB;
typedef int PixelFormat;

// Ok is zero, so a Status used as a condition is true on failure.
enum Status {
    Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, ObjectBusy = 4, InsufficientBuffer = 5,
    NotImplemented = 6, Win32Error = 7, WrongState = 8, Aborted = 9, FileNotFound = 10, ValueOverflow = 11,
    AccessDenied = 12, UnknownImageFormat = 13, FontFamilyNotFound = 14, FontStyleNotFound = 15,
    NotTrueTypeFont = 16, UnsupportedGdiplusVersion = 17, GdiplusNotInitialized = 18, PropertyNotFound = 19,
    PropertyNotSupported = 20
};

typedef void (*DebugEventProc)(int level, char* message);

// GdiplusStartup reads two of these fields: GdiplusVersion must be 1, and a true
// SuppressBackgroundThread makes its output argument mandatory. The defaults therefore start up
// even with a null output.
struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    DebugEventProc DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

// Writes *token only when it returns Ok; a rejected call leaves it untouched. Each successful call
// yields a new token, which needs its own GdiplusShutdown, or LiveGdiplusTokens goes on counting
// it.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

// A pixel format packs an index into bits 0 to 7, the bits per pixel into bits 8 to 15 and these
// flags above them. Code can thus test a property such as alpha with a mask instead of comparing
// whole formats.
#define PixelFormatIndexed 0x00010000
#define PixelFormatGDI 0x00020000
#define PixelFormatAlpha 0x00040000
#define PixelFormatPAlpha 0x00080000
#define PixelFormatCanonical 0x00200000
#define PixelFormat24bppRGB (8 | (24 << 8) | PixelFormatGDI)
#define PixelFormat32bppRGB (9 | (32 << 8) | PixelFormatGDI)
// For example, 10, 32 << 8 (0x2000) and the three flags combine to 0x26200A. Words in this format
// are straight: the colours are not scaled by alpha.
#define PixelFormat32bppARGB (10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical)
// The PAlpha flag marks premultiplied words, in which each colour has already been scaled by
// alpha. Half-transparent red is 0x80FF0000 as ARGB but 0x80800000 here.
#define PixelFormat32bppPARGB (11 | (32 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatGDI)

enum SmoothingMode {
    SmoothingModeInvalid = -1, SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1, SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3, SmoothingModeAntiAlias = 4
};
enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0, TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2, TextRenderingHintAntiAliasGridFit = 3, TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5
};
enum InterpolationMode {
    InterpolationModeInvalid = -1, InterpolationModeDefault = 0, InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2, InterpolationModeBilinear = 3, InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5, InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7
};
enum LinearGradientMode {
    LinearGradientModeHorizontal = 0, LinearGradientModeVertical = 1, LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3
};
enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3,
                WrapModeClamp = 4 };
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5,
            UnitMillimeter = 6 };
// Styles are bits that can be combined: BoldItalic is 1 | 2 = 3, and bold underlined text is 1 | 4
// = 5.
enum FontStyle { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleBoldItalic = 3,
                 FontStyleUnderline = 4, FontStyleStrikeout = 8 };
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
// Bits for the flags argument of Bitmap::LockBits, which needs at least one of Read and Write.
// Read | Write is 3; UserInputBuf adds that the caller supplies the pixel buffer.
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };
enum ImageType { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };

// A straight, not premultiplied, ARGB word. Pixels in a raster are premultiplied, so
// Bitmap::GetPixel and SetPixel convert between the two.
class Color {
public:
    Color() : m_argb(0xFF000000u) {}
    Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    // With four arguments alpha comes first: Color(255, 0, 0) is opaque red, while Color(255, 0,
    // 0, 0) is opaque black.
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
    // Deliberately usable as an implicit conversion: it lets a plain ARGB word, including the
    // constants below such as Color::Red, be passed where a Color is expected.
    Color(ARGB argb) : m_argb(argb) {}
    BYTE GetA() const { return BYTE(m_argb >> 24); }
    BYTE GetR() const { return BYTE(m_argb >> 16); }
    BYTE GetG() const { return BYTE(m_argb >> 8); }
    BYTE GetB() const { return BYTE(m_argb); }
    BYTE GetAlpha() const { return GetA(); }
    BYTE GetRed() const { return GetR(); }
    BYTE GetGreen() const { return GetG(); }
    BYTE GetBlue() const { return GetB(); }
    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }
    // A COLORREF holds red in its lowest byte and has no alpha, so the channels are moved one by
    // one and the result is made opaque. ToCOLORREF drops alpha, so a round trip turns a
    // translucent colour opaque.
    void SetFromCOLORREF(COLORREF color) { m_argb = MakeARGB(255, GetRValue(color), GetGValue(color), GetBValue(color)); }
    COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
    // Each byte is widened to 32 bits before it is shifted; otherwise an alpha of 128 or more
    // would be shifted into the sign bit of an int. MakeARGB(128, 255, 0, 0) gives 0x80FF0000.
    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
    }
    // Transparent is white with alpha 0, so its colour bytes are not zero. Test GetA() for
    // transparency rather than comparing the word with 0.
    enum : ARGB { Black = 0xFF000000u, White = 0xFFFFFFFFu, Red = 0xFFFF0000u, Green = 0xFF008000u,
                  Blue = 0xFF0000FFu, Transparent = 0x00FFFFFFu };

private:
    ARGB m_argb;
};

struct Point {
    INT X = 0, Y = 0;
    Point() = default;
    Point(INT x, INT y) : X(x), Y(y) {}
};
struct PointF {
    REAL X = 0, Y = 0;
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
};
struct Size {
    INT Width = 0, Height = 0;
    Size() = default;
    Size(INT w, INT h) : Width(w), Height(h) {}
};
struct SizeF {
    REAL Width = 0, Height = 0;
    SizeF() = default;
    SizeF(REAL w, REAL h) : Width(w), Height(h) {}
};
struct Rect {
    INT X = 0, Y = 0, Width = 0, Height = 0;
    Rect() = default;
    Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    // The right and bottom edges are exclusive: X = 2 and Width = 3 give 5, while the last column
    // covered is 4.
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
};
struct RectF {
    REAL X = 0, Y = 0, Width = 0, Height = 0;
    RectF() = default;
    RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    // Written as a negated comparison so that a NaN width or height counts as empty; Width <= 0
    // would be false for NaN.
    BOOL IsEmptyArea() const { return !(Width > 0) || !(Height > 0); }
};

// Filled in by Bitmap::LockBits and handed back to UnlockBits. Rows start Stride bytes apart from
// Scan0. With ImageLockModeUserInputBuf the caller sets Scan0 and Stride beforehand; otherwise
// they point into a buffer owned by the bitmap, which is freed when the lock ends.
struct BitmapData {
    UINT Width = 0;
    UINT Height = 0;
    INT Stride = 0;
    // The type is qualified because the member has the same name and hides it inside this struct.
    Gdiplus::PixelFormat PixelFormat = 0;
    void* Scan0 = nullptr;
    // Identifies the lock: LockBits stores the address of its Lock here and UnlockBits refuses any
    // other value, so callers must leave it alone.
    UINT_PTR Reserved = 0;
};

class Graphics;

// Objects report their last failure through GetLastStatus, which clears it;
// an object that could not be made at all keeps reporting why.
class GdiplusBase {
public:
    // A permanent failure wins and is never cleared. Otherwise the stored failure is returned
    // once: after a failed call the first query gives the error and the next gives Ok, unless
    // something failed in between.
    Status GetLastStatus() const
    {
        if (m_broken != Ok)
            return m_broken;
        Status status = m_lastStatus;
        m_lastStatus = Ok;
        return status;
    }

protected:
    // For failures that leave the object unusable, as in the Bitmap constructors. From then on
    // GetLastStatus returns this status on each call.
    Status Broken(Status status)
    {
        m_broken = status;
        return status;
    }
    Status m_broken = Ok;
    // Stores failures only, so a later success does not hide an earlier error that nobody has read
    // yet. It returns its argument, which lets methods write return SetStatus(...).
    Status SetStatus(Status status) const
    {
        if (status != Ok)
            m_lastStatus = status;
        return status;
    }
    // Mutable because const methods such as Image::GetWidth record failures too, and GetLastStatus
    // clears it.
    mutable Status m_lastStatus = Ok;
};

class Brush : public GdiplusBase {
public:
    virtual ~Brush() = default;
    // Returns a new object that the caller must delete. The virtual destructor makes deletion
    // through a Brush pointer valid.
    virtual Brush* Clone() const = 0;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) : m_color(color) {}
    Status GetColor(Color* color) const;
    Status SetColor(const Color& color);
    // Builds the copy from the colour alone, so a recorded error status is not carried over.
    Brush* Clone() const override { return new SolidBrush(m_color); }

private:
    Color m_color;
};

class LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);
    LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1, const Color& color2);
    // A preset blend: at least two colours, positions rising from 0 to 1.
    Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count);
    INT GetInterpolationColorCount() const { return static_cast<INT>(m_presetColors.size()); }
    Status SetLinearColors(const Color& color1, const Color& color2);
    Status SetWrapMode(WrapMode mode);
    WrapMode GetWrapMode() const { return m_wrap; }
    Status GetRectangle(RectF* rect) const;
    // Uses the copy constructor, so the preset blend, the wrap mode and also any recorded status
    // go with the copy.
    Brush* Clone() const override { return new LinearGradientBrush(*this); }

private:
    void Init(REAL x0, REAL y0, REAL x1, REAL y1, RectF bounds);
    friend class Graphics;
    PointF m_start, m_end;
    RectF m_bounds;
    Color m_colors[2];
    // Runs parallel to m_presetPositions: entry i of one belongs to entry i of the other, so the
    // two must change together. Empty means that no preset blend is set, and
    // GetInterpolationColorCount then returns 0.
    std::vector<ARGB> m_presetColors;
    std::vector<REAL> m_presetPositions;
    WrapMode m_wrap = WrapModeTile;
};

class Pen : public GdiplusBase {
public:
    explicit Pen(const Color& color, REAL width = 1.0f);
    explicit Pen(const Brush* brush, REAL width = 1.0f);
    ~Pen();
    // Copying is barred because m_brush is a raw pointer to this pen's own brush copy; a
    // memberwise copy would leave two pens holding the same brush.
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    Status SetColor(const Color& color);
    Status GetColor(Color* color) const;
    Status SetWidth(REAL width);
    REAL GetWidth() const { return m_width; }

private:
    friend class Graphics;
    Color m_color;
    Brush* m_brush = nullptr;  // a copy, when made from a brush
    REAL m_width;
};

class FontFamily : public GdiplusBase {
public:
    FontFamily() = default;
    explicit FontFamily(const WCHAR* name);
    const WCHAR* Name() const { return m_name.c_str(); }

private:
    std::wstring m_name;
};

// Fonts are drawn with Cairo's toy font API, as GDI text is.
class Font : public GdiplusBase {
public:
    Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    Font(HDC dc, HFONT font);
    REAL GetSize() const { return m_size; }
    INT GetStyle() const { return m_style; }
    Unit GetUnit() const { return m_unit; }
    BOOL IsAvailable() const { return m_lastStatus == Ok; }
    // The em size in pixels at 96 dots per inch.
    REAL PixelSize() const;
    const std::wstring& FamilyName() const { return m_family; }

private:
    std::wstring m_family;
    // Measured in m_unit, not in pixels, so it has no meaning without that field. A size of 12 in
    // UnitPoint is 12 * 96 / 72 = 16 pixels at 96 dots per inch.
    REAL m_size;
    INT m_style;
    Unit m_unit;
};

class StringFormat : public GdiplusBase {
public:
    StringFormat() = default;
    // Stores the value without a range check and so reports Ok for whatever it is given.
    Status SetAlignment(StringAlignment align)
    {
        m_align = align;
        return Ok;
    }
    Status SetLineAlignment(StringAlignment align)
    {
        m_lineAlign = align;
        return Ok;
    }
    StringAlignment GetAlignment() const { return m_align; }
    StringAlignment GetLineAlignment() const { return m_lineAlign; }

private:
    StringAlignment m_align = StringAlignmentNear;
    StringAlignment m_lineAlign = StringAlignmentNear;
};

// Carries no settings; it gives the attributes parameter of DrawImage a type that callers can
// construct.
class ImageAttributes : public GdiplusBase {
};

// Shares ownership of a raster of premultiplied 32-bit words, whatever format is reported. The
// constructor is protected, and images are made as Bitmap objects; Clone relies on that when it
// casts this to Bitmap. A null m_raster marks an image that could not be made, and the methods
// test for it before use.
class Image : public GdiplusBase {
public:
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    // Always an object; its GetLastStatus tells whether the stream held a decodable image.
    static Image* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
    UINT GetWidth() const;
    UINT GetHeight() const;
    PixelFormat GetPixelFormat() const;
    ImageType GetType() const { return m_raster ? ImageTypeBitmap : ImageTypeUnknown; }
    Status GetBounds(RectF* bounds, Unit* unit) const;
    REAL GetHorizontalResolution() const { return 96.0f; }
    REAL GetVerticalResolution() const { return 96.0f; }
    // Returns a separate Bitmap with its own pixels, which the caller deletes, or null with the
    // reason in GetLastStatus.
    Image* Clone() const;

protected:
    Image() = default;
    friend class Graphics;
    friend class Bitmap;
    std::shared_ptr<winimpl::CRaster> m_raster;  // null when the image failed
    // The format reported to callers. It does not change the storage, but a format without alpha
    // obliges code that writes pixels to keep them opaque. Images decoded from a stream keep this
    // default.
    PixelFormat m_format = PixelFormat32bppARGB;
    int m_locks = 0;
};

class Bitmap : public Image {
public:
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    // Copies the rows of straight ARGB (or PARGB) words it is given.
    Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0);
    Bitmap(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
    Bitmap(HBITMAP bitmap, HPALETTE palette);
    // The target is not consulted; the result is a PixelFormat32bppPARGB bitmap of the given size.
    Bitmap(INT width, INT height, Graphics* target);
    // Returns a new object even when decoding fails, so the caller checks GetLastStatus and
    // deletes it in either case.
    static Bitmap* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
    static Bitmap* FromHBITMAP(HBITMAP bitmap, HPALETTE palette);

    // The Clone overloads return a new bitmap that the caller deletes, or null when the area does
    // not lie wholly inside the image, is empty, or the format is not supported.
    Bitmap* Clone(const Rect& rect, PixelFormat format) const;
    Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format) const;
    Bitmap* Clone(const RectF& rect, PixelFormat format) const;
    Bitmap* Clone(REAL x, REAL y, REAL width, REAL height, PixelFormat format) const;

    Status GetPixel(INT x, INT y, Color* color) const;
    // Refused with WrongState while a lock is open, because UnlockBits could overwrite the pixel
    // with its older copy.
    Status SetPixel(INT x, INT y, const Color& color);
    // Rows of 32-bit ARGB (straight) or PARGB words; written rows go back on UnlockBits.
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data);
    Status UnlockBits(BitmapData* data);
    // A new DIB section with premultiplied words over the background colour
    // (a transparent background keeps the alpha channel).
    Status GetHBITMAP(const Color& background, HBITMAP* bitmap) const;

private:
    Bitmap() = default;
    // What UnlockBits needs to undo a LockBits call: the locked area, the caller's flags and word
    // format, and a tightly packed copy of the area with rect.Width * rect.Height words.
    struct Lock {
        Rect rect;
        UINT flags = 0;
        PixelFormat format = 0;
        std::vector<uint32_t> words;
    };
    // Non-null exactly while the bitmap is locked, so there is at most one lock at a time, even
    // for areas that do not overlap. It sits on the heap, which keeps the address in
    // BitmapData::Reserved stable.
    std::unique_ptr<Lock> m_lock;
};

// Paints on a raster taken from a DC or an image. The raster is held by shared_ptr, so it stays
// alive as long as this object holds it, even if the Image that also owns it is deleted first.
class Graphics : public GdiplusBase {
public:
    explicit Graphics(HDC dc);
    explicit Graphics(Image* image);
    ~Graphics();
    // Copying is barred because m_cr is a raw pointer; a memberwise copy would leave two objects
    // holding one Cairo context.
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    static Graphics* FromHDC(HDC dc);
    static Graphics* FromImage(Image* image);

    Status Clear(const Color& color);
    Status FillRectangle(const Brush* brush, const Rect& rect);
    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status DrawRectangle(const Pen* pen, const Rect& rect);
    Status DrawRectangle(const Pen* pen, const RectF& rect);
    Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const Point& p1, const Point& p2);
    Status DrawLine(const Pen* pen, const PointF& p1, const PointF& p2);
    Status FillEllipse(const Brush* brush, const Rect& rect);
    Status FillEllipse(const Brush* brush, const RectF& rect);
    Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status DrawEllipse(const Pen* pen, const Rect& rect);
    Status DrawEllipse(const Pen* pen, const RectF& rect);
    Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);

    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, const Rect& dest);
    Status DrawImage(Image* image, const RectF& dest);
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
    // Unlike the shorter overloads, this one names a source area as well as a destination, so part
    // of an image can be drawn, scaled to fit dest.
    Status DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit srcUnit,
                     const ImageAttributes* attributes = nullptr, void* callback = nullptr,
                     void* callbackData = nullptr);
    Status DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                     Unit srcUnit, const ImageAttributes* attributes = nullptr, void* callback = nullptr,
                     void* callbackData = nullptr);

    Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush);
    Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                      const StringFormat* format, const Brush* brush);
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, RectF* bounds);

    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const { return m_smoothing; }
    Status SetTextRenderingHint(TextRenderingHint hint);
    TextRenderingHint GetTextRenderingHint() const { return m_textHint; }
    Status SetInterpolationMode(InterpolationMode mode);
    InterpolationMode GetInterpolationMode() const { return m_interpolation; }
    // Does no work and leaves any recorded failure in place, since it does not go through
    // SetStatus.
    Status Flush() { return Ok; }

private:
    void Attach(std::shared_ptr<winimpl::CRaster> raster);
    Status Fill(const Brush* brush);
    Status Stroke(const Pen* pen);
    Status Ready() const;
    Status RectanglePath(REAL x, REAL y, REAL width, REAL height, bool stroke);
    Status EllipsePath(REAL x, REAL y, REAL width, REAL height, bool stroke);
    Status FillShape(const Brush* brush, bool ellipse, REAL x, REAL y, REAL width, REAL height);
    Status DrawShape(const Pen* pen, bool ellipse, REAL x, REAL y, REAL width, REAL height);
    Status Text(const WCHAR* text, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                const Brush* brush, bool bounded, RectF* measure);

    std::shared_ptr<winimpl::CRaster> m_raster;
    // Typed void* so that users of this header do not need Cairo's headers; the code that draws
    // has to cast it back.
    void* m_cr = nullptr;  // the Cairo context on m_raster
    SmoothingMode m_smoothing = SmoothingModeDefault;
    TextRenderingHint m_textHint = TextRenderingHintSystemDefault;
    InterpolationMode m_interpolation = InterpolationModeDefault;
};

}  // namespace Gdiplus

namespace cadhost {
// Started and not yet shut down.
int LiveGdiplusTokens();
}  // namespace cadhost
