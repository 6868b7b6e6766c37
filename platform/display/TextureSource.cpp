/*
 * Holds ARGB pixels that are either allocated up front or decoded from a PNG when first asked for.
 * Opening a file reads just its header for the size; load_pixels() later allocates the buffer and
 * has the display backend decode into it. The buffer, kept_ and failed_ change under mutex_ once
 * the object is built. After an upload release_pixels() can drop the buffer, and the next request
 * decodes the file again, unless a reader has called pixels() in the meantime.
 */
#include "platform/display/TextureSource.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

#include "platform/display/Display_backend.h"
#include "platform/log/Log.h"

namespace kolvex::platform {

namespace {

// Ids start at 1 and the counter is atomic, so sources made on different threads still get
// distinct ids.
std::uint64_t next_source_id() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

constexpr int max_side = 16384;
constexpr std::size_t huge_page = std::size_t{2} << 20;

// Widened before multiplying: blank() sets no upper limit, and a product such as 65536 x 65536
// would overflow int.
std::size_t count_of(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }

// The size a PNG's header gives; false when the file is no PNG or the size is not usable.
bool png_size(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG has its 8-byte signature first, then the IHDR chunk: length at 8, type at 12, width at
    // 16, height at 20. That is why 24 bytes are enough.
    if (!std::equal(signature, signature + 8, head) || !std::equal(head + 12, head + 16, "IHDR")) return false;
    // Big-endian: bytes 00 00 04 00 give 1024. Each byte is widened to unsigned first, so the
    // shift by 24 cannot reach a sign bit.
    auto be32 = [&](int at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) | (std::uint32_t{head[at + 2]} << 8) |
               std::uint32_t{head[at + 3]};
    };
    const std::uint32_t w = be32(16), h = be32(20);
    // Checked while still unsigned, so a huge value cannot turn negative in the casts below and
    // pass.
    if (w == 0 || h == 0 || w > max_side || h > max_side) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

bool TextureSource::Pixel_store::allocate(std::size_t count) {
    const std::size_t bytes = count * sizeof(std::uint32_t);
    void* p = nullptr;
    // From 4 MiB up, for example 1024 x 1024 pixels, the buffer is aligned to a 2 MiB page.
    // aligned_alloc wants a multiple of the alignment, so 5 MiB is rounded up to 6 MiB.
    if (bytes >= 2 * huge_page) {
        p = std::aligned_alloc(huge_page, (bytes + huge_page - 1) / huge_page * huge_page);
        if (p) madvise(p, bytes, MADV_HUGEPAGE);  // advice only: without it the pages are small
    } else {
        // At least one pixel is requested, because malloc(0) may return null and that would read
        // as a failure.
        p = std::malloc(std::max<std::size_t>(bytes, sizeof(std::uint32_t)));
    }
    data_.reset(static_cast<std::uint32_t*>(p));
    return p != nullptr;
}

void TextureSource::Pixel_store::Free::operator()(std::uint32_t* p) const { std::free(p); }

TextureSource::TextureSource(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), kept_(true), id_(next_source_id()) {
    // The store does not clear its memory, so the fill below is what makes a blank picture
    // transparent.
    if (!pixels_.allocate(count_of(width_, height_))) throw std::bad_alloc();
    std::fill_n(pixels_.data(), count_of(width_, height_), 0u);
}

TextureSource::TextureSource(std::string path, int width, int height)
    : width_(width), height_(height), path_(std::move(path)), id_(next_source_id()) {}

std::shared_ptr<TextureSource> TextureSource::load(const std::string& path) {
    Display_backend* backend = Display_backend::current();
    if (!backend) {
        Log::error("texture", "cannot load " + path + ": no display backend");
        return nullptr;
    }
    return backend->load_picture(path);
}

std::shared_ptr<TextureSource> TextureSource::open(const std::string& path) {
    int w = 0, h = 0;
    if (!png_size(path, w, h)) {
        Log::error("texture", "cannot load " + path + ": not a PNG of a usable size");
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<TextureSource>(new TextureSource(path, w, h));
}

std::shared_ptr<TextureSource> TextureSource::decode(const std::string& bytes) {
    Display_backend* backend = Display_backend::current();
    if (!backend) {
        Log::warning("texture: cannot decode a picture of " + std::to_string(bytes.size()) + " bytes: no display backend");
        return nullptr;
    }
    return backend->decode_picture(bytes);
}

std::shared_ptr<TextureSource> TextureSource::blank(int width, int height) {
    return std::shared_ptr<TextureSource>(new TextureSource(width, height));
}

// The lock is held through the decode, so a second caller waits and then gets the same buffer. The
// mutex is not recursive: the backend must not ask this source for its pixels while decoding.
std::uint32_t* TextureSource::load_pixels(bool keep) const {
    std::lock_guard lock(mutex_);
    // Set before the early returns, so pixels that an upload already brought in also become kept.
    if (keep) kept_ = true;
    if (!pixels_.empty()) return pixels_.data();
    // failed_ makes a failure final and keeps it to one log entry, even if a backend appears
    // later.
    if (failed_ || path_.empty()) return nullptr;
    Display_backend* backend = Display_backend::current();
    if (!backend) {
        Log::error("texture", "cannot decode " + path_ + ": no display backend");
        failed_ = true;
        return nullptr;
    }
    if (!pixels_.allocate(count_of(width_, height_))) {
        Log::error("texture", "cannot decode " + path_ + ": no memory for its pixels");
        failed_ = true;
        return nullptr;
    }
    if (!backend->decode_file_into(path_, width_, height_, pixels_.data())) {
        // A partly written buffer must go, or the check for existing pixels would hand it out next
        // time.
        pixels_.clear();
        failed_ = true;  // the backend has logged it
        return nullptr;
    }
    // One line per page and decode: which pages a scene touches, and when, shows in the log.
    Log::info("texture", "decoded " + path_ + " (" + std::to_string(width_) + " x " + std::to_string(height_) + ")");
    return pixels_.data();
}

void TextureSource::fill(std::uint32_t argb) {
    if (std::uint32_t* px = pixels())
        std::fill_n(px, count_of(width_, height_), argb);
}

bool TextureSource::resident() const {
    std::lock_guard lock(mutex_);
    return !pixels_.empty();
}

void TextureSource::release_pixels() {
    std::lock_guard lock(mutex_);
    // Without a path there is nothing to decode again, and a kept buffer may still be in use
    // through a pointer from pixels().
    if (path_.empty() || kept_) return;
    pixels_.clear();
}

void TextureSource::touch() { ++version_; }

}  // namespace kolvex::platform
