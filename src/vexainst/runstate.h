// Run state of vexainst: one instance for the whole program.
#pragma once
#include <string>

struct Family;

struct RunState {
    bool microchannel = false;
    bool cfg_vexa = false, cfg_corv = false, cfg_pczk = false, cfg_wavx = false;
    bool inc_vexa = false, inc_corv = false, inc_pczk = false, inc_wavx = false;
    bool reconfigure = false;    // -c
    bool install_mode = false;   // -i
    bool removal_words = false;  // -q
    bool auto_ids = true;
    int board_count = 0;
    bool had_wavx = false, had_pczk = false, had_corv = false;
    std::string config_path;
    bool aborted = false, done = false;
    // The dialogue's configuration was written whole to vexaconf.bak.
    bool config_saved = false;
    // Why it was not ("path: system error"), empty when it was or was not tried.
    std::string config_error;
    // idinstall could not install the new driver package: the old one was
    // put back, the configuration file is not replaced, the run fails.
    bool install_failed = false;

    // The configure and included flags of a family of the table.
    bool configures(const Family &f) const;
    void configure(const Family &f);
    void include(const Family &f);
};

extern RunState run;
