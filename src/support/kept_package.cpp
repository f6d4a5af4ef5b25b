// Keeping an installed driver package while a new one is installed.
#include "support/kept_package.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/builddir.h"
#include "support/shell.h"

namespace fs = std::filesystem;

namespace {
constexpr const char *MDEVICE = "/etc/conf/cf.d/mdevice";

// Where idinstall lays a package down.
std::vector<std::string> package_paths(const std::string &name)
{
    return {"/etc/conf/pack.d/" + name, "/etc/conf/mdevice.d/" + name, "/etc/conf/sdevice.d/" + name,
        "/etc/conf/node.d/" + name};
}

std::string copy_name(size_t i) { return "path" + std::to_string(i); }
}  // namespace

KeptPackage::KeptPackage(const std::string &name) : name_(name), dir_(build_path(("kept." + name).c_str()))
{
    std::error_code ec;
    fs::create_directory(dir_, ec);
    const std::vector<std::string> paths = package_paths(name);
    for (size_t i = 0; i < paths.size(); i++) {
        if (!fs::exists(fs::symlink_status(paths[i], ec)))
            continue;
        fs::copy(
            paths[i], dir_ + "/" + copy_name(i), fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (!ec)
            kept_.push_back(paths[i]);
    }
    // Only the removal and the new addition touch the device table in the
    // meantime: the table as it is now is the one to go back to.
    std::ifstream in(MDEVICE, std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        mdevice_ = text.str();
        had_mdevice_ = true;
    }
}

bool KeptPackage::restore()
{
    bool ok = true;
    std::error_code ec;
    const std::vector<std::string> paths = package_paths(name_);
    for (size_t i = 0; i < paths.size(); i++) {
        fs::remove_all(paths[i], ec);
        if (std::find(kept_.begin(), kept_.end(), paths[i]) == kept_.end())
            continue;
        fs::copy(
            dir_ + "/" + copy_name(i), paths[i], fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (ec) {
            fprintf(stderr, "%s: %s\n", paths[i].c_str(), ec.message().c_str());
            ok = false;
        }
    }
    if (!had_mdevice_)
        return ok;
    const std::string &text = mdevice_;
    return write_atomic(MDEVICE, [&text](FILE *f) { return fwrite(text.data(), 1, text.size(), f) == text.size(); }) &&
        ok;
}
