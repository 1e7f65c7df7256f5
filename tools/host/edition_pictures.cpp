#include "edition_pictures.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A PNG's kind as its header states it: colour type and bit depth.
struct PngKind {
    int colourType;
    int bitDepth;
    const char* name;
};
constexpr PngKind kRgba = {6, 8, "8-bit RGBA"};
constexpr PngKind kRgb = {2, 8, "8-bit RGB"};
constexpr PngKind kPalette4 = {3, 4, "4-bit palette"};

struct PictureRule {
    int id;
    PngKind kind;
    uint32_t width, height;
};

// Every picture the windows draw (the resource id is the file's name), as tools/check_skin.sh
// checks the sample edition's further.
const PictureRule kPictures[] = {
    {201, kRgb, 550, 400},   {202, kRgba, 220, 35},  {205, kRgba, 60, 20},   {206, kRgba, 408, 66},
    {207, kRgba, 60, 20},    {208, kRgb, 26, 13},    {209, kRgba, 146, 24},  {210, kRgba, 311, 32},
    {211, kRgba, 152, 32},   {212, kRgba, 288, 48},  {213, kRgba, 500, 15},  {214, kRgba, 100, 25},
    {215, kRgba, 300, 150},  {216, kRgba, 144, 26},  {217, kRgba, 144, 26},  {218, kRgb, 5, 13},
    {219, kRgb, 1, 13},      {220, kRgb, 5, 13},     {221, kRgb, 20, 13},    {222, kRgb, 20, 13},
    {223, kRgb, 20, 13},     {225, kRgba, 306, 93},  {226, kRgba, 470, 170}, {227, kPalette4, 240, 73},
    {228, kRgba, 144, 26},   {229, kRgba, 144, 26},  {230, kRgba, 144, 26},  {236, kRgba, 160, 62},
};
// The icon sizes the shell and the windows take from the program's icon.
const uint32_t kIconSizes[] = {16, 32, 48};

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

fs::path BesideEdition(const EditionFile& edition, const std::string& relative) {
    return (fs::absolute(fs::path(edition.path)).parent_path() / relative).lexically_normal();
}

fs::path PictureFile(const EditionFile& edition, int id) {
    return BesideEdition(edition, edition.values.at("pictures").text) / (std::to_string(id) + ".png");
}

std::string Where(const EditionFile& edition, const char* key) {
    return edition.path + ":" + std::to_string(edition.values.at(key).line) + ": '" + key + "'";
}

std::string JudgePicture(const EditionFile& edition, const PictureRule& rule) {
    const fs::path file = PictureFile(edition, rule.id);
    const std::string bytes = Bytes(file);
    const std::string where = Where(edition, "pictures") + ": " + file.string();
    if (bytes.empty()) return where + " is missing (every picture of the windows is needed)";
    // The signature, then the IHDR chunk: length, type, width, height, bit depth, colour type.
    if (bytes.size() < 26 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return where + " is not a PNG picture";
    const uint32_t width = BigEndian32(bytes, 16), height = BigEndian32(bytes, 20);
    const int depth = static_cast<unsigned char>(bytes[24]), colour = static_cast<unsigned char>(bytes[25]);
    if (width != rule.width || height != rule.height)
        return where + " is " + std::to_string(width) + "x" + std::to_string(height) + "; the window draws it at " +
               std::to_string(rule.width) + "x" + std::to_string(rule.height);
    if (depth != rule.kind.bitDepth || colour != rule.kind.colourType)
        return where + " is of PNG colour type " + std::to_string(colour) + " with " + std::to_string(depth) +
               "-bit samples; the window takes a " + rule.kind.name + " picture";
    return "";
}

std::string JudgeIcon(const EditionFile& edition) {
    const fs::path file = BesideEdition(edition, edition.values.at("icon").text);
    const std::string bytes = Bytes(file);
    const std::string where = Where(edition, "icon") + ": " + file.string();
    // The header (reserved 0, type 1, count) and one 16-byte entry per image: width, height (0 for 256).
    if (bytes.size() < 6 || bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 1 || bytes[3] != 0)
        return where + (bytes.empty() ? " is missing" : " is not an icon file");
    const size_t count = static_cast<unsigned char>(bytes[4]) | size_t(static_cast<unsigned char>(bytes[5])) << 8;
    if (bytes.size() < 6 + 16 * count) return where + " is cut short";
    for (uint32_t size : kIconSizes) {
        bool found = false;
        for (size_t i = 0; i < count && !found; ++i) {
            const uint32_t w = static_cast<unsigned char>(bytes[6 + 16 * i]), h = static_cast<unsigned char>(bytes[7 + 16 * i]);
            found = w == size && h == size;
        }
        if (!found) return where + " has no " + std::to_string(size) + "x" + std::to_string(size) + " image (it needs 16, 32 and 48)";
    }
    return "";
}

}  // namespace

std::string JudgePictures(const EditionFile& edition) {
    for (const PictureRule& rule : kPictures) {
        const std::string problem = JudgePicture(edition, rule);
        if (!problem.empty()) return problem;
    }
    return JudgeIcon(edition);
}

std::string IconResourceScript(const EditionFile& edition) {
    return "// Generated by make_edition from the edition file: its program icon.\n128 ICON \"" +
           BesideEdition(edition, edition.values.at("icon").text).string() + "\"\n";
}

std::string PicturesResourceScript(const EditionFile& edition) {
    std::ostringstream out;
    out << "// Generated by make_edition from the edition file: its skin pictures.\n";
    for (const PictureRule& rule : kPictures) out << rule.id << " PNG \"" << PictureFile(edition, rule.id).string() << "\"\n";
    return out.str();
}

std::string PictureFiles(const EditionFile& edition) {
    std::string files = BesideEdition(edition, edition.values.at("icon").text).string();
    for (const PictureRule& rule : kPictures) files += ";" + PictureFile(edition, rule.id).string();
    return files;
}
