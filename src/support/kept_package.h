// Files and directories kept aside before a step that may have to be undone:
// an installed driver package before "idinstall -d" removes it, the tunable
// files before they are raised for a new package. A new package that cannot
// be installed then leaves the system as it was.
#pragma once
#include <string>
#include <vector>

class KeptFiles {
public:
    // Copies each of PATHS that exists (a file, or a directory with all it
    // holds) into the build directory, under LABEL.
    KeptFiles(const std::string &label, std::vector<std::string> paths);
    // Puts every path back as it was: what was there is copied back, what
    // was not is removed. False, reported, when that could not be done whole.
    bool restore();

private:
    std::string dir_;                 // the copies, in the build directory
    std::vector<std::string> paths_;  // what is kept
    std::vector<bool> existed_;       // whether each path was there
};

// What idinstall lays down for driver NAME: its pack.d directory, its
// mdevice.d, sdevice.d and node.d files, and the device table cf.d/mdevice.
std::vector<std::string> package_paths(const std::string &name);

// An installed driver package, kept before "idinstall -d NAME".
class KeptPackage : public KeptFiles {
public:
    explicit KeptPackage(const std::string &name) : KeptFiles("package." + name, package_paths(name)) { }
};
