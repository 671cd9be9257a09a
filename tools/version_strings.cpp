/*
 * Rewrites a PE program's RT_VERSION resources. imageOf reads the headers, versionEntries finds
 * every version data entry, blockAt parses each version block tree, the string values are
 * replaced, and appendBlock serialises the tree again. The new blocks are appended to the resource
 * section, which must be last in both address and file order so that growing it moves nothing
 * else. Any NSIS data after the image is checked, moved to the next 512-byte boundary and given a
 * new CRC. The PE checksum is redone last, because every earlier write changes the bytes it sums.
 */
#include "tools/version_strings.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace qor::tools {
namespace {

// Where an NSIS file's data may start, and the part its checksum leaves out.
constexpr std::size_t NsisBlock = 512;
// Compared with the 32-bit word at offset 4 of the NSIS header; NsisMagic is compared with the
// bytes that follow it.
constexpr std::uint32_t NsisSignature = 0xDEADBEEF;
constexpr std::string_view NsisMagic = "NullsoftInst";
// A flag bit in the NSIS header's first word; when it is set, the data carries no checksum to
// check or to remake.
constexpr std::uint32_t NsisNoCrc = 4;

// The resource table is the third data directory, so a program must declare more than two
// directories.
constexpr std::size_t ResourceDirectoryIndex = 2;
constexpr std::uint32_t VersionResourceType = 16;
// In a resource directory entry, the top bit marks an offset to a subdirectory rather than to a
// data entry.
constexpr std::uint32_t HighBit = 0x80000000;

// Rounds up to a multiple of alignment, which must not be zero: alignedUp(13, 4) = 16 / 4 * 4 =
// 16, and 16 stays 16.
std::size_t alignedUp(std::size_t value, std::size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Reads little-endian. This bounds check is the only one for reads, and read32 relies on it by
// reading its two halves through read16.
std::uint32_t read16(std::string_view bytes, std::size_t at)
{
    if (at + 2 > bytes.size()) throw VersionStringsError("the file ends too early");
    return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8;
}

std::uint32_t read32(std::string_view bytes, std::size_t at)
{
    return read16(bytes, at) | read16(bytes, at + 2) << 16;
}

// Writes little-endian with no bounds check, so at + 1 must already lie within bytes.
void write16(std::string& bytes, std::size_t at, std::size_t value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8 & 0xFF);
}

void write32(std::string& bytes, std::size_t at, std::size_t value)
{
    write16(bytes, at, value & 0xFFFF);
    write16(bytes, at + 2, value >> 16 & 0xFFFF);
}

// Grows bytes by two zero bytes and then fills them, so the low 16 bits of value land at the new
// end.
void append16(std::string& bytes, std::size_t value)
{
    bytes.append(2, '\0');
    write16(bytes, bytes.size() - 2, value);
}

// Zero-fills up to the next multiple of alignment; a size that is already aligned stays as it is.
void padTo(std::string& bytes, std::size_t alignment)
{
    bytes.resize(alignedUp(bytes.size(), alignment), '\0');
}

// The parts of a program's headers that placing data in its resource
// section changes: offsets into the file.
struct Image {
    // Each field is the file offset of a header. resourceDirectory points at the address and size
    // pair that withVersionStrings rewrites.
    std::size_t optionalHeader = 0;
    std::size_t resourceDirectory = 0;  // its entry in the data directories
    std::size_t resourceSection = 0;    // its section header
    // withVersionStrings pads the section to fileAlignment and rounds the image size up to
    // sectionAlignment.
    std::uint32_t sectionAlignment = 0;
    std::uint32_t fileAlignment = 0;
};

// The fields of a 40-byte section header at offsets 8, 12, 16 and 20, in that order.
struct Section {
    std::uint32_t virtualSize, virtualAddress, rawSize, rawPointer;
};

Section sectionAt(std::string_view bytes, std::size_t header)
{
    return {read32(bytes, header + 8), read32(bytes, header + 12), read32(bytes, header + 16),
            read32(bytes, header + 20)};
}

// Follows the pointer at 0x3C to the PE signature, then reads the file header and the optional
// header. It picks the section header whose virtual range holds the resource table's address. It
// throws unless that section has the highest virtual address, ends where the last raw data ends,
// and has no more virtual than raw size: these are the conditions that let the section grow in
// place.
Image imageOf(std::string_view bytes)
{
    if (bytes.substr(0, 2) != "MZ") throw VersionStringsError("not a Windows program");
    const std::size_t signature = read32(bytes, 0x3C);
    if (bytes.substr(signature, 4) != std::string_view("PE\0\0", 4))
        throw VersionStringsError("not a Windows program");
    const std::size_t fileHeader = signature + 4;
    Image image;
    image.optionalHeader = fileHeader + 20;
    const bool wide = read16(bytes, image.optionalHeader) == 0x20B;
    image.sectionAlignment = read32(bytes, image.optionalHeader + 32);
    image.fileAlignment = read32(bytes, image.optionalHeader + 36);
    // The count of data directories is at offset 92 for 32-bit programs and 108 for 64-bit ones;
    // the table itself starts at 96 or 112.
    if (read32(bytes, image.optionalHeader + (wide ? 108 : 92)) <= ResourceDirectoryIndex)
        throw VersionStringsError("the program has no resources");
    image.resourceDirectory = image.optionalHeader + (wide ? 112 : 96) + 8 * ResourceDirectoryIndex;
    const std::uint32_t resources = read32(bytes, image.resourceDirectory);

    // Section headers follow the optional header, whose size the file header gives at offset 16;
    // the number of sections is at offset 2.
    const std::size_t sections = image.optionalHeader + read16(bytes, fileHeader + 16);
    std::size_t imageEnd = 0;
    std::size_t lastAddress = 0;
    for (std::size_t index = 0; index < read16(bytes, fileHeader + 2); ++index) {
        const std::size_t header = sections + 40 * index;
        const Section section = sectionAt(bytes, header);
        // If more than one section holds the address, the later header wins.
        if (resources >= section.virtualAddress &&
            resources < section.virtualAddress + section.virtualSize)
            image.resourceSection = header;
        imageEnd = std::max<std::size_t>(imageEnd, section.rawPointer + section.rawSize);
        lastAddress = std::max<std::size_t>(lastAddress, section.virtualAddress);
    }
    // Offset zero cannot hold a section header, so it marks that no section held the resource
    // address.
    if (image.resourceSection == 0) throw VersionStringsError("the program has no resources");
    const Section section = sectionAt(bytes, image.resourceSection);
    if (section.virtualAddress != lastAddress || section.rawPointer + section.rawSize != imageEnd ||
        section.virtualSize > section.rawSize)
        throw VersionStringsError("the resources are not the program's last section");
    return image;
}

// The file offsets of the data entries of every RT_VERSION resource.
std::vector<std::size_t> versionEntries(std::string_view bytes, const Image& image)
{
    const Section section = sectionAt(bytes, image.resourceSection);
    // root turns the resource table's address into a file offset through the section's raw
    // pointer. Every offset inside the tree is relative to root.
    const std::size_t root =
        section.rawPointer + (read32(bytes, image.resourceDirectory) - section.virtualAddress);
    // A directory's 16-byte header holds its named and id entry counts at offsets 12 and 14. The
    // 8-byte entries follow it, and each is returned as its name or id word and its offset word.
    const auto entriesOf = [&](std::size_t directory) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
        const std::size_t count = read16(bytes, directory + 12) + read16(bytes, directory + 14);
        for (std::size_t index = 0; index < count; ++index) {
            const std::size_t entry = directory + 16 + 8 * index;
            entries.emplace_back(read32(bytes, entry), read32(bytes, entry + 4));
        }
        return entries;
    };
    // The type and name levels must point to subdirectories; the top bit is cleared before the
    // offset is added to root.
    const auto subdirectory = [&](std::uint32_t offset) {
        if (!(offset & HighBit)) throw VersionStringsError("the resource tree is not three deep");
        return root + (offset & ~HighBit);
    };
    std::vector<std::size_t> found;
    for (const auto& [type, types] : entriesOf(root)) {
        if (type != VersionResourceType) continue;
        for (const auto& [name, names] : entriesOf(subdirectory(types))) {
            // The third level must point to data entries, whose file offsets are collected. Each
            // data entry's first word is an address and its second a size, and withVersionStrings
            // reads both.
            for (const auto& [language, data] : entriesOf(subdirectory(names))) {
                if (data & HighBit) throw VersionStringsError("the resource tree is too deep");
                found.push_back(root + data);
            }
        }
    }
    if (found.empty()) throw VersionStringsError("the program has no version information");
    return found;
}

// One block of version information: a key, a value, and the blocks in it.
struct Block {
    // The key as stored in UTF-16, without its terminating zero.
    std::u16string key;
    std::uint32_t type = 0;  // 1 for text
    // The value's raw bytes. For text, these are the UTF-16 characters and their terminating zero,
    // in the form textValue makes.
    std::string value;
    std::vector<Block> children;
};

// The block is laid out as its length, value length and type, then a zero-terminated UTF-16 key
// padded to 4 bytes, then the value, then child blocks until the length is used up. For text, the
// value length counts 16-bit characters, so 5 means 10 bytes. The value must end within the block,
// and a child whose length is under 6 throws, so the loop always advances.
Block blockAt(std::string_view bytes, std::size_t start)
{
    const std::size_t end = start + read16(bytes, start);
    if (end > bytes.size() || end < start + 6) throw VersionStringsError("a broken version block");
    Block block;
    const std::size_t valueLength = read16(bytes, start + 2);
    block.type = read16(bytes, start + 4);
    std::size_t at = start + 6;
    // The key has no length field: it runs to the first zero character and is checked only against
    // the end of the bytes.
    for (; read16(bytes, at) != 0; at += 2) block.key.push_back(char16_t(read16(bytes, at)));
    at = alignedUp(at + 2, 4);
    const std::size_t valueBytes = block.type == 1 ? 2 * valueLength : valueLength;
    if (at + valueBytes > end) throw VersionStringsError("a broken version block");
    block.value = std::string(bytes.substr(at, valueBytes));
    // A child's length leaves out its trailing padding, so the next child starts at that length
    // rounded up to 4. For example, a child of 0x2E bytes at 0x40 puts the next child at 0x70.
    for (at = alignedUp(at + valueBytes, 4); at < end;) {
        block.children.push_back(blockAt(bytes, at));
        at = alignedUp(at + read16(bytes, at), 4);
    }
    return block;
}

// The inverse of blockAt: writes a zero length and every field and child, then patches the length
// at start. The length counts the padding before each child but none after the last one.
void appendBlock(std::string& bytes, const Block& block)
{
    const std::size_t start = bytes.size();
    append16(bytes, 0);
    // A text value's length is in characters, so the value's byte count is halved, matching the
    // doubling in blockAt.
    append16(bytes, block.type == 1 ? block.value.size() / 2 : block.value.size());
    append16(bytes, block.type);
    for (char16_t character : block.key) append16(bytes, character);
    append16(bytes, 0);
    padTo(bytes, 4);
    bytes += block.value;
    for (const Block& child : block.children) {
        padTo(bytes, 4);
        appendBlock(bytes, child);
    }
    // Only the low 16 bits are stored, so a block must stay under 65536 bytes.
    write16(bytes, start, bytes.size() - start);
}

// Each byte must lie between 0x20 and 0x7E, which rejects bytes above 0x7F whether char is signed
// or not. Each accepted byte becomes one UTF-16 unit.
std::u16string widened(const std::string& text)
{
    std::u16string wide;
    for (char character : text) {
        if (character < 0x20 || character > 0x7E)
            throw VersionStringsError("\"" + text + "\" is not printable ASCII");
        wide.push_back(char16_t(character));
    }
    return wide;
}

// Each character becomes two little-endian bytes, followed by a zero character, so "ab" gives six
// bytes.
std::string textValue(const std::string& text)
{
    std::string value;
    for (char16_t character : widened(text) + u'\0') append16(value, character);
    return value;
}

// For each string, every entry with that key, in every table of every StringFileInfo child of the
// root, becomes text holding the new value. Other blocks keep their parsed bytes. A key found in
// no table throws; otherwise the whole tree is serialised anew.
std::string rewrittenVersion(std::string_view version, const std::vector<VersionString>& strings)
{
    Block root = blockAt(version, 0);
    for (const VersionString& string : strings) {
        const std::u16string key = widened(string.key);
        bool found = false;
        for (Block& part : root.children) {
            if (part.key != u"StringFileInfo") continue;
            for (Block& table : part.children) {
                for (Block& entry : table.children) {
                    if (entry.key != key) continue;
                    // Setting the type makes appendBlock store the value length in characters,
                    // even where the entry was not text before.
                    entry.type = 1;
                    entry.value = textValue(string.value);
                    found = true;
                }
            }
        }
        if (!found) throw VersionStringsError("the version information has no " + string.key);
    }
    std::string bytes;
    appendBlock(bytes, root);
    return bytes;
}

// Where the NSIS data after the image starts, checked: its checksum must be
// right before it is made again.
std::size_t nsisDataAt(std::string_view bytes, std::size_t imageEnd)
{
    // The data starts at the first 512-byte boundary at or after the image end. Its header holds
    // flags at 0, the signature at 4, the magic at 8, and at 24 a length whose last four bytes are
    // the checksum.
    const std::size_t start = alignedUp(imageEnd, NsisBlock);
    if (start + 28 > bytes.size() || read32(bytes, start + 4) != NsisSignature ||
        bytes.substr(start + 8, NsisMagic.size()) != NsisMagic)
        throw VersionStringsError("the data after the program's image is not an installer's");
    if (read32(bytes, start) & NsisNoCrc) return start;
    // Checks the CRC of the file from offset 512 up to the checksum. For data at 0x8000 with
    // length 0x1000, the CRC sits at 0x8FFC and covers bytes 512 to 0x8FFB.
    const std::size_t checksum = start + read32(bytes, start + 24) - 4;
    if (checksum + 4 > bytes.size() ||
        crc32(bytes.substr(NsisBlock, checksum - NsisBlock)) != read32(bytes, checksum))
        throw VersionStringsError("the installer's checksum is not right");
    return start;
}

// Uses the same layout as nsisDataAt, read from the moved data at start. The CRC now covers the
// rewritten image too, so it must run after every change beyond the first 512 bytes.
void remakeNsisChecksum(std::string& bytes, std::size_t start)
{
    if (read32(bytes, start) & NsisNoCrc) return;
    const std::size_t checksum = start + read32(bytes, start + 24) - 4;
    write32(bytes, checksum,
            crc32(std::string_view(bytes).substr(NsisBlock, checksum - NsisBlock)));
}

// The sum of the optional header, over the whole file.
std::uint32_t peChecksum(const std::string& bytes, std::size_t checksumField)
{
    // Adds 16-bit little-endian words and folds the carry back after each addition, skipping the
    // four checksum bytes. A final odd byte counts as a word by itself, and the file's length is
    // added to the folded sum.
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        if (at == checksumField || at == checksumField + 2) continue;
        sum += at + 1 < bytes.size() ? read16(bytes, at) : std::uint8_t(bytes[at]);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return std::uint32_t(sum + bytes.size());
}

}  // namespace

// A reflected, table-driven CRC-32 with the register inverted at start and end, so no bytes give
// 0. The table is built once, on first call, as a function-local static.
std::uint32_t crc32(std::string_view bytes)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t index = 0; index < 256; ++index) {
            std::uint32_t value = index;
            for (int bit = 0; bit < 8; ++bit)
                value = value & 1 ? 0xEDB88320 ^ value >> 1 : value >> 1;
            entries[index] = value;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFF;
    for (char byte : bytes) crc = table[(crc ^ std::uint8_t(byte)) & 0xFF] ^ crc >> 8;
    return crc ^ 0xFFFFFFFF;
}

// Each rewritten version block goes after the resource section's data, and
// its entry points there; the old block stays, unused. The section grows
// with it, and so does the image.
std::string withVersionStrings(std::string_view program, const std::vector<VersionString>& strings)
{
    // Any bytes past the resource section's raw end are treated as NSIS data and must pass
    // nsisDataAt's checks, or the rewrite throws.
    const Image image = imageOf(program);
    const Section section = sectionAt(program, image.resourceSection);
    const std::size_t imageEnd = section.rawPointer + section.rawSize;
    const bool hasData = program.size() > imageEnd;
    const std::size_t dataStart = hasData ? nsisDataAt(program, imageEnd) : imageEnd;

    // The copy ends at the resource section's used size and drops its raw padding, so new blocks
    // follow the last used byte. Entry offsets found in program are reused in bytes, which starts
    // as its prefix, while each old version is read from the unchanged program.
    std::string bytes(program.substr(0, section.rawPointer + section.virtualSize));
    for (std::size_t entry : versionEntries(program, image)) {
        const std::uint32_t address = read32(program, entry);
        const std::size_t size = read32(program, entry + 4);
        const std::string version = rewrittenVersion(
            program.substr(section.rawPointer + (address - section.virtualAddress), size), strings);
        // Each new block starts on an 8-byte boundary, and its entry gets the section's address
        // plus the block's offset into the section: offset 0x1208 in a section at 0x5000 gives
        // 0x6208.
        padTo(bytes, 8);
        write32(bytes, entry, section.virtualAddress + (bytes.size() - section.rawPointer));
        write32(bytes, entry + 4, version.size());
        bytes += version;
    }
    // The used size now covers every new block. The raw size rounds it up to the file alignment,
    // so 0x1234 with alignment 0x200 becomes 0x1400.
    const std::size_t virtualSize = bytes.size() - section.rawPointer;
    padTo(bytes, image.fileAlignment);
    const std::size_t rawSize = bytes.size() - section.rawPointer;

    // Section header offsets 8 and 16 hold the virtual and raw sizes. The resource directory's
    // size becomes the distance from the table's start to the section's new end.
    write32(bytes, image.resourceSection + 8, virtualSize);
    write32(bytes, image.resourceSection + 16, rawSize);
    write32(bytes, image.resourceDirectory + 4,
            virtualSize - (read32(bytes, image.resourceDirectory) - section.virtualAddress));
    // The field at offset 8 grows by as much as the section's raw size grew. The image size at
    // offset 56 becomes the section's new end rounded up to the section alignment.
    write32(bytes, image.optionalHeader + 8,
            read32(bytes, image.optionalHeader + 8) + rawSize - section.rawSize);
    write32(bytes, image.optionalHeader + 56,
            alignedUp(section.virtualAddress + virtualSize, image.sectionAlignment));

    // The NSIS data moves to the first 512-byte boundary after the new image, where nsisDataAt
    // would find it, and its CRC is remade over the new bytes.
    if (hasData) {
        padTo(bytes, NsisBlock);
        const std::size_t newDataStart = bytes.size();
        bytes += program.substr(dataStart);
        remakeNsisChecksum(bytes, newDataStart);
    }
    // A zero checksum field stays zero. Any other value is recomputed last, after the NSIS CRC,
    // because the checksum sums every byte of the file.
    const std::size_t checksumField = image.optionalHeader + 64;
    if (read32(bytes, checksumField) != 0)
        write32(bytes, checksumField, peChecksum(bytes, checksumField));
    return bytes;
}

}  // namespace qor::tools
