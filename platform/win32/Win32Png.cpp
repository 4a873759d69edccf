// PNG on Windows: the picture painted by the canvas's GDI painter into a bitmap of its own size,
// then encoded into memory by the Windows Imaging Component.
#include <windows.h>
// After windows.h, which they need.
#include <objidl.h>
#include <wincodec.h>

#include <cstdio>
#include <string>

#include "platform/PaintedPng.h"
#include "platform/win32/Win32Internals.h"

namespace rcf::platform {

namespace {

// Releases a COM object when it goes out of scope.
template <class T>
struct Held {
  T* p = nullptr;
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (p != nullptr) p->Release();
  }
  T** out() { return &p; }
  T* operator->() const { return p; }
};

std::string Failed(std::string& problem, const char* step, HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  problem = std::string("the Windows Imaging Component could not ") + step + " (" + code + ")";
  return {};
}

// The picture's pixels, top row first, four bytes each (blue, green, red, unused).
bool Paint(const Picture& picture, std::string& pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return false;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr || bits == nullptr) {
    DeleteDC(dc);
    return false;
  }
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT area{0, 0, picture.width, picture.height};
  win32::PaintPicture(dc, area, picture, win32::BaseDpi);
  GdiFlush();
  pixels.assign(static_cast<const char*>(bits), static_cast<std::size_t>(picture.width) * 4 *
                                                    static_cast<std::size_t>(picture.height));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return true;
}

}  // namespace

std::string PaintedPng(const Picture& picture, std::string& problem) {
  if (picture.width <= 0 || picture.height <= 0) {
    problem = "the picture has no size";
    return {};
  }
  std::string pixels;
  if (!Paint(picture, pixels)) {
    problem = "no bitmap of the picture's size could be made";
    return {};
  }
  // COM on this thread stays on for the process: the window program's readers need it too.
  static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(com) && com != RPC_E_CHANGED_MODE) return Failed(problem, "start", com);
  Held<IWICImagingFactory> factory;
  HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out()));
  if (FAILED(hr)) return Failed(problem, "start", hr);
  Held<IStream> stream;
  hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.out());
  if (FAILED(hr)) return Failed(problem, "make a stream", hr);
  Held<IWICBitmapEncoder> encoder;
  hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out());
  if (SUCCEEDED(hr)) hr = encoder->Initialize(stream.p, WICBitmapEncoderNoCache);
  if (FAILED(hr)) return Failed(problem, "make a PNG encoder", hr);
  Held<IWICBitmapFrameEncode> frame;
  hr = encoder->CreateNewFrame(frame.out(), nullptr);
  if (SUCCEEDED(hr)) hr = frame->Initialize(nullptr);
  if (SUCCEEDED(hr)) {
    hr = frame->SetSize(static_cast<UINT>(picture.width), static_cast<UINT>(picture.height));
  }
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (SUCCEEDED(hr)) hr = frame->SetPixelFormat(&format);
  if (FAILED(hr)) return Failed(problem, "start the picture", hr);
  // The encoder may answer with another layout than the one asked for: the rows follow it.
  const bool packed = IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) != 0;
  const UINT stride = static_cast<UINT>(picture.width) * (packed ? 3 : 4);
  std::string rows;
  rows.reserve(static_cast<std::size_t>(stride) * static_cast<std::size_t>(picture.height));
  for (std::size_t i = 0; i < pixels.size(); i += 4) rows.append(pixels, i, packed ? 3 : 4);
  hr = frame->WritePixels(static_cast<UINT>(picture.height), stride, static_cast<UINT>(rows.size()),
                          reinterpret_cast<BYTE*>(rows.data()));
  if (SUCCEEDED(hr)) hr = frame->Commit();
  if (SUCCEEDED(hr)) hr = encoder->Commit();
  if (FAILED(hr)) return Failed(problem, "encode the picture", hr);
  HGLOBAL memory = nullptr;
  hr = GetHGlobalFromStream(stream.p, &memory);
  if (FAILED(hr)) return Failed(problem, "hand over the file", hr);
  STATSTG stat{};
  hr = stream->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) return Failed(problem, "measure the file", hr);
  const void* bytes = GlobalLock(memory);
  if (bytes == nullptr) return Failed(problem, "read the file", E_FAIL);
  std::string png(static_cast<const char*>(bytes), static_cast<std::size_t>(stat.cbSize.QuadPart));
  GlobalUnlock(memory);
  return png;
}

}  // namespace rcf::platform
