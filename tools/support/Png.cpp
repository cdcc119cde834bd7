/*
 * Converts between pixel vectors and PNG bytes with GDI+, passing the encoded side through an
 * in-memory stream. Both directions get their stream from one helper, which also starts GDI+ on
 * first use. GDI+ statuses are turned into HRESULTs, so failures surface as the same exceptions as
 * elsewhere.
 */
#include "tools/support/Png.h"

#include "core/ComRef.h"

#include <objidl.h>
#include <shlwapi.h>

#include <gdiplus.h>

namespace {

constexpr CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

void CheckStatus(Gdiplus::Status status, const char* step)
{
    Check(status == Gdiplus::Ok ? S_OK : E_FAIL, step);
}

ComRef<IStream> StartWithStream(ByteSpan content)
{
    // Stays zero until GdiplusStartup fills it in, so later calls skip the startup. GDI+ must be
    // running before any Bitmap is made, which is why getting the stream comes first in both
    // functions.
    static ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    if (!token)
        CheckStatus(Gdiplus::GdiplusStartup(&token, &input, nullptr), "starting GDI+");

    ComRef<IStream> stream;
    *stream.Put() = SHCreateMemStream(content.data(), content.size());
    Check(stream ? S_OK : E_OUTOFMEMORY, "SHCreateMemStream");
    return stream;
}

} // namespace

std::vector<uint8_t> EncodePng(const Image& image, bool withAlpha)
{
    const ComRef<IStream> stream = StartWithStream({});
    // A copy, because the alphas are changed in place: without withAlpha, 0x00102030 becomes
    // 0xFF102030, which is opaque.
    std::vector<D3DCOLOR> pixels = image.pixels;
    for (D3DCOLOR& pixel : pixels)
        pixel |= withAlpha ? 0 : 0xFF000000;

    // The bitmap uses this memory directly instead of copying it, so pixels must outlive it.
    Gdiplus::Bitmap bitmap(image.width, image.height, image.width * sizeof(D3DCOLOR), PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(pixels.data()));
    CheckStatus(bitmap.Save(stream.Get(), &kPngEncoder, nullptr), "encoding a PNG");

    STATSTG status;
    Check(stream->Stat(&status, STATFLAG_NONAME), "IStream::Stat");
    std::vector<uint8_t> bytes(status.cbSize.LowPart);
    ULONG read;
    // Saving leaves the position after the written data; reading has to start from the beginning.
    Check(stream->Seek({}, STREAM_SEEK_SET, nullptr), "IStream::Seek");
    Check(stream->Read(bytes.data(), bytes.size(), &read), "IStream::Read");
    return bytes;
}

Image DecodePng(ByteSpan bytes)
{
    const ComRef<IStream> stream = StartWithStream(bytes);
    Gdiplus::Bitmap bitmap(stream.Get());
    // A Bitmap constructor can't return an error, so undecodable bytes show up only in its status.
    CheckStatus(bitmap.GetLastStatus(), "decoding a PNG");

    Image image{bitmap.GetWidth(), bitmap.GetHeight(), {}};
    image.pixels.resize(image.width * image.height);
    const Gdiplus::Rect all(0, 0, image.width, image.height);
    Gdiplus::BitmapData data{};
    // With ImageLockModeUserInputBuf, GDI+ writes into the buffer described here, converting to
    // 32-bit ARGB whatever the PNG's own format. The stride is in bytes, with no padding between
    // rows.
    data.Stride = image.width * sizeof(D3DCOLOR);
    data.Scan0 = image.pixels.data();
    CheckStatus(bitmap.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                                PixelFormat32bppARGB, &data),
                "reading a PNG's pixels");
    bitmap.UnlockBits(&data);
    return image;
}
