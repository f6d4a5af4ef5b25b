// An installed driver package kept aside before "idinstall -d" removes it,
// so that a new package that cannot be installed leaves the kernel
// configuration as it was instead of without the driver.
#pragma once
#include <string>
#include <vector>

class KeptPackage {
public:
    // Copies what is installed for driver NAME (its pack.d directory, its
    // mdevice.d, sdevice.d and node.d files, the cf.d/mdevice table) into
    // the build directory.
    explicit KeptPackage(const std::string &name);
    // Takes away what a failed installation left of NAME and puts the kept
    // package back; false, reported, when that could not be done whole.
    bool restore();

private:
    std::string name_;
    std::string dir_;                // the copies, in the build directory
    std::vector<std::string> kept_;  // paths that were there and are copied
    std::string mdevice_;            // cf.d/mdevice as it was
    bool had_mdevice_ = false;
};
