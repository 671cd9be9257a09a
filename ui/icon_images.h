#pragma once

#include <cstdint>
#include <span>

namespace qor::ui {

// One image of the window icon: size x size pixels, row by row, each a
// premultiplied ARGB word as QImage::Format_ARGB32_Premultiplied holds it.
struct IconImage {
    int size;
    const std::uint32_t* pixels;
};

// The icon's images, smallest first, made at build time from ui/icons/.
std::span<const IconImage> iconImages();

}  // namespace qor::ui
