#include "tests/cycle/window_picture.h"

#include <fstream>
#include <vector>

#include "platform/unique_handle.h"

namespace pellucor::cycle {
namespace {

constexpr int kSettleTries = 20;
constexpr DWORD kSettleIntervalMs = 150;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rows;  // bottom-up BGR rows padded to 4 bytes
};

struct ScreenDc {
  HDC dc = GetDC(nullptr);
  ScreenDc() = default;
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  ~ScreenDc() {
    if (dc) ReleaseDC(nullptr, dc);
  }
};

struct MemoryDc {
  HDC dc;
  explicit MemoryDc(HDC like) : dc(CreateCompatibleDC(like)) {}
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  ~MemoryDc() {
    if (dc) DeleteDC(dc);
  }
};

// Where a picture is read from: the screen, or the window's own surface
// (for a window the screen reads back black, as Wine's file dialogs are).
enum class Source { kScreen, kWindow };

bool takePicture(HWND window, Picture& picture, Source source = Source::kScreen) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return false;
  picture.width = rect.right - rect.left;
  picture.height = rect.bottom - rect.top;
  if (picture.width <= 0 || picture.height <= 0) return false;

  ScreenDc screen;
  MemoryDc memory(screen.dc);
  if (!screen.dc || !memory.dc) return false;
  UniqueGdiObject bitmap(CreateCompatibleBitmap(screen.dc, picture.width, picture.height));
  if (!bitmap) return false;
  HGDIOBJ previous = SelectObject(memory.dc, bitmap.get());
  BOOL copied = FALSE;
  if (source == Source::kScreen) {
    copied = BitBlt(memory.dc, 0, 0, picture.width, picture.height, screen.dc, rect.left, rect.top,
                    SRCCOPY | CAPTUREBLT);
  } else if (HDC own = GetWindowDC(window)) {
    copied = BitBlt(memory.dc, 0, 0, picture.width, picture.height, own, 0, 0, SRCCOPY);
    ReleaseDC(window, own);
  }
  SelectObject(memory.dc, previous);
  if (!copied) return false;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  const size_t stride = (static_cast<size_t>(picture.width) * 3 + 3) & ~size_t{3};
  picture.rows.assign(stride * static_cast<size_t>(picture.height), 0);
  return GetDIBits(memory.dc, static_cast<HBITMAP>(bitmap.get()), 0,
                   static_cast<UINT>(picture.height), picture.rows.data(), &info,
                   DIB_RGB_COLORS) == picture.height;
}

bool writeBitmap(const Picture& picture, const std::string& path) {
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = picture.width;
  header.biHeight = picture.height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = static_cast<DWORD>(file.bfOffBits + picture.rows.size());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(reinterpret_cast<const char*>(picture.rows.data()),
            static_cast<std::streamsize>(picture.rows.size()));
  return static_cast<bool>(out);
}

// A window read from the screen before it has drawn itself is one colour
// (a file dialog fills its list late): not yet its picture.
bool oneColour(const Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return true;
  const size_t stride = picture.rows.size() / static_cast<size_t>(picture.height);
  const unsigned char* first = picture.rows.data();
  for (int y = 0; y < picture.height; ++y) {
    const unsigned char* row = picture.rows.data() + stride * static_cast<size_t>(y);
    for (int x = 0; x < picture.width * 3; x += 3) {
      if (row[x] != first[0] || row[x + 1] != first[1] || row[x + 2] != first[2]) return false;
    }
  }
  return true;
}

}  // namespace

std::string saveWindowPicture(HWND window, const std::string& bmpPath) {
  Picture before;
  Picture now;
  if (!takePicture(window, before)) return "the window could not be read from the screen";
  for (int tries = 0; tries < kSettleTries; ++tries) {
    Sleep(kSettleIntervalMs);
    if (!takePicture(window, now)) return "the window could not be read from the screen";
    if (now.width == before.width && now.height == before.height && now.rows == before.rows &&
        !oneColour(now)) {
      break;
    }
    before = std::move(now);
    now = Picture{};
  }
  if (now.rows.empty()) now = before;
  if (oneColour(now)) {
    Picture own;
    if (takePicture(window, own, Source::kWindow) && !oneColour(own)) now = std::move(own);
  }
  return writeBitmap(now, bmpPath) ? std::string() : "cannot write " + bmpPath;
}

}  // namespace pellucor::cycle
