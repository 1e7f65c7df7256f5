#pragma once

#include <string>

#include "edition_file.h"

// The skin pictures and the program icon an edition names ('pictures', a folder of <id>.png
// files, and 'icon'; both relative to the edition file). The windows draw each picture at a
// fixed place and size, and the icon needs the sizes the shell asks for, so the build takes
// only pictures of the exact size and PNG kind each window expects.

// One message naming the key, the file and the picture for the first picture or icon that is
// missing, of another size or of another kind; an empty string when all are right.
std::string JudgePictures(const EditionFile& edition);

// The resource lines that carry the icon, and those that carry the pictures (resources/skin.rc
// includes them where it declared them before).
std::string IconResourceScript(const EditionFile& edition);
std::string PicturesResourceScript(const EditionFile& edition);

// The files those lines name, as a CMake list, for the build's dependencies.
std::string PictureFiles(const EditionFile& edition);
