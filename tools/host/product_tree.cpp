/*
 * Lists a product tree in one recursive walk that judges each entry as it meets it: regular files
 * are collected, folders with content are only descended into, and anything else goes to Fail with
 * its relative path. The list is sorted once the walk is complete.
 */
#include "product_tree.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host_failure.h"

namespace fs = std::filesystem;

namespace {

std::string LinkTarget(const fs::path& link) {
    std::error_code error;
    // With an error code this does not throw, so an unreadable target still leaves the caller a
    // text for its message.
    const fs::path target = fs::read_symlink(link, error);
    return error ? "(unreadable)" : target.string();
}

std::string KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::fifo: return "a named pipe";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block: return "a block device";
        case fs::file_type::character: return "a character device";
        default: return "not a regular file";
    }
}

}  // namespace

std::vector<std::string> WalkProductTree(const std::string& root) {
    std::vector<std::string> files;
    std::error_code error;
    // Links are never followed: each is reported as what it is.
    fs::recursive_directory_iterator it(root, fs::directory_options::none, error), end;
    if (error) Fail(root + ": cannot be listed (" + error.message() + ")");
    for (; it != end; it.increment(error)) {
        if (error) Fail(root + ": cannot be listed (" + error.message() + ")");
        const fs::path& path = it->path();
        // Lexically: the relative name of a link is its own, never its target's.
        const std::string relative = path.lexically_relative(root).generic_string();
        // Asks about the entry itself; status() would follow a link and give its target's kind,
        // and the link test below would never match.
        const fs::file_status status = it->symlink_status();
        if (fs::is_symlink(status)) {
            Fail("'" + relative + "' is a link to '" + LinkTarget(path) +
                 "': the payload holds files only; put the file or folder itself in the tree");
        } else if (fs::is_directory(status)) {
            if (fs::is_empty(path, error))
                Fail("'" + relative + "/' is an empty folder: the payload holds files only; ship a placeholder file in it");
        } else if (fs::is_regular_file(status)) {
            files.push_back(relative);
        } else {
            Fail("'" + relative + "' is " + KindOf(status.type()) + ": the payload holds regular files only");
        }
    }
    // Directory iteration order is unspecified; sorting makes the list repeatable. Whole paths are
    // compared, so "a-b" comes before "a/b", as '-' is below '/'.
    std::sort(files.begin(), files.end());
    return files;
}
