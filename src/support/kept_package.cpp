// Keeping files while a step that may fail changes them.
#include "support/kept_package.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

#include "support/builddir.h"
#include "support/shell.h"

namespace fs = std::filesystem;

namespace {
// Recursive for the pack.d directories; copy_symlinks keeps a link as a link instead of copying
// what it points to.
constexpr auto COPY = fs::copy_options::recursive | fs::copy_options::copy_symlinks;

// lstat, so a link to a directory is not taken as a directory and is kept as a link.
bool is_directory(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::vector<std::string> package_paths(const std::string &name)
{
    // The position of each path names its copy (paths_[2] is kept as DIR/2), so restore matches
    // copies by index.
    return {"/etc/conf/pack.d/" + name, "/etc/conf/mdevice.d/" + name, "/etc/conf/sdevice.d/" + name,
        "/etc/conf/node.d/" + name, "/etc/conf/cf.d/mdevice"};
}

KeptFiles::KeptFiles(const std::string &label, std::vector<std::string> paths)
    : dir_(build_path(("kept." + label).c_str())), paths_(std::move(paths))
{
    std::error_code ec;
    fs::create_directory(dir_, ec);
    for (size_t i = 0; i < paths_.size(); i++) {
        // symlink_status, so a link whose target is gone still counts as there and is kept.
        bool there = fs::exists(fs::symlink_status(paths_[i], ec));
        if (there) {
            const std::string copy = dir_ + "/" + std::to_string(i);
            if (is_directory(paths_[i]))
                fs::copy(paths_[i], copy, COPY, ec);
            else
                fs::copy_file(paths_[i], copy, ec);
            // Not kept: left alone on restore rather than removed.
            if (ec)
                there = false, paths_[i].clear();
        }
        existed_.push_back(there);
    }
}

bool KeptFiles::restore()
{
    bool ok = true;
    for (size_t i = 0; i < paths_.size(); i++) {
        const std::string &path = paths_[i];
        if (path.empty())
            continue;
        const std::string copy = dir_ + "/" + std::to_string(i);
        std::error_code ec;
        // A kept file goes through copy_atomic; a kept directory, or a path that was not there, is
        // removed first and then copied back when it had been there.
        if (existed_[i] && !is_directory(copy)) {
            // A file goes back whole or not at all.
            ok = copy_atomic(copy.c_str(), path.c_str()) && ok;
            continue;
        }
        // An error from remove_all carries into the check below unless a following copy overwrites
        // ec.
        fs::remove_all(path, ec);
        if (existed_[i])
            fs::copy(copy, path, COPY, ec);
        // A failure is reported on stderr and makes the result false, but the remaining paths are
        // still restored.
        if (ec) {
            fprintf(stderr, "%s: %s\n", path.c_str(), ec.message().c_str());
            ok = false;
        }
    }
    return ok;
}
