// Writes the window icon's images as C++ arrays of premultiplied 32-bit ARGB
// pixels, so that the window builds its icon from them without decoding an
// image file at start-up:
//   qor-icon-pixels OUTPUT.cpp IMAGE.png...
#include <QImage>
#include <QString>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One input image: its side in pixels, which also names its array in the output, and its pixels
// converted to premultiplied ARGB32.
struct Image {
    int size;
    QImage pixels;
};

// Loads the count file names into images in argument order and stops at the first file that fails
// to load or is not square; images pushed before that failure stay in the vector.
bool readImages(int count, char* names[], std::vector<Image>& images)
{
    for (int index = 0; index < count; ++index) {
        QImage image(QString::fromLocal8Bit(names[index]));
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "qor-icon-pixels: %s is not a square image\n", names[index]);
            return false;
        }
        // Converting to premultiplied ARGB32 gives every pixel one native 32-bit word, which
        // pixelArray reads straight from each scan line.
        images.push_back(
            {image.width(), image.convertToFormat(QImage::Format_ARGB32_Premultiplied)});
    }
    return true;
}

// Each array is named by the image's side, so every input needs a side different from the others'.
// Eight words go on each line: column % 8 is zero at columns 0, 8, 16 and so on, and there a new
// indented line starts, while every other word is preceded by a space.
std::string pixelArray(const Image& image)
{
    std::string text = "constexpr std::uint32_t image" + std::to_string(image.size) + "[] = {";
    // Holds the longest word, which is the five-character line break and indent plus 0x, eight hex
    // digits and a comma: 16 characters and the terminating zero.
    char word[32];
    for (int row = 0; row < image.size; ++row) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.pixels.constScanLine(row));
        for (int column = 0; column < image.size; ++column) {
            std::snprintf(word, sizeof word, "%s0x%08x,", column % 8 ? " " : "\n    ",
                          static_cast<unsigned>(line[column]));
            text += word;
        }
    }
    return text + "\n};\n\n";
}

// Builds the whole output file: every pixel array first, then the Images table pairing each side
// with its array in input order, then iconImages returning that table as a span.
std::string source(const std::vector<Image>& images)
{
    std::string text =
        "// Made by qor-icon-pixels from the icon's PNG images.\n"
        "#include \"ui/icon_images.h\"\n\n"
        "namespace qor::ui {\n\nnamespace {\n\n";
    for (const Image& image : images) text += pixelArray(image);
    text += "constexpr IconImage Images[] = {\n";
    for (const Image& image : images) {
        const std::string size = std::to_string(image.size);
        text += "    {" + size + ", image" + size + "},\n";
    }
    return text +
           "};\n\n}  // namespace\n\n"
           "std::span<const IconImage> iconImages() { return Images; }\n\n"
           "}  // namespace qor::ui\n";
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: qor-icon-pixels OUTPUT.cpp IMAGE.png...\n");
        return 2;
    }
    std::vector<Image> images;
    // Images start at argv[2], since argv[1] is the output path. The output is opened only after
    // every image has loaded, so a bad input never creates or truncates it.
    if (!readImages(argc - 2, argv + 2, images)) return 1;
    const std::string text = source(images);
    std::FILE* output = std::fopen(argv[1], "wb");
    if (!output) {
        std::perror(argv[1]);
        return 1;
    }
    // A short write and a failed close both make the program exit 1.
    const bool written = std::fwrite(text.data(), 1, text.size(), output) == text.size();
    if (std::fclose(output) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
