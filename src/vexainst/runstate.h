// Run state of vexainst: one instance for the whole program.
#pragma once
#include <string>

struct RunState {
    std::string progname;
    bool microchannel = false;
    bool cfg_vexa = false, cfg_corv = false, cfg_pczk = false, cfg_wavx = false;
    bool inc_vexa = false, inc_corv = false, inc_pczk = false, inc_wavx = false;
    bool reconfigure = false;   // -c
    bool install_mode = false;  // -i
    bool removal_words = false; // -q
    bool auto_ids = true;
    int board_count = 0;
    bool had_wavx = false, had_pczk = false, had_corv = false;
    std::string config_path;
    bool aborted = false, done = false;
};

extern RunState run;
