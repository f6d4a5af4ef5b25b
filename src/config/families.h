// The board families that share the vexa driver: their option letters,
// marker and configuration files and names, and the merge of a family's
// file into the tree.
#pragma once
#include <span>
#include <string>

struct Family {
    const char *key;           // "vexa", "corv", "wavx", "pczk"
    char option;               // the option letter that configures it
    const char *marker;        // exists while the family is installed
    const char *conf;          // its configuration file
    const char *mark_command;  // writes the marker
    const char *display_name;
    // What the removal program needs of the family.
    const char *removal_title;   // title band of the removal program
    const char *removal_window;  // title of its main window
    const char *unmark_command;  // removes the marker
    const char *boot_script;     // the family's own boot script
    // Port monitor services of the family's devices, listed into
    // /tmp/remlist.vexa; nullptr for vexa, whose pattern is made from the
    // port ID letters of its tree.
    const char *pm_listing;
    // Printer files of the family hold this in their names; nullptr for
    // vexa, whose files hold no other family's tag.
    const char *printer_tag;
};

// In the order their files join the tree when the driver is built.
std::span<const Family> families();
const Family *family_by_option(char option);
const Family *family_by_key(const char *key);

enum class MergeResult { Ok, CannotOpen, ParseError };
// Appends the configuration file PATH to the tree. Parse messages
// ("parse, line N: ...\n") are collected in MESSAGES instead of being
// printed, so that the caller can give the terminal back first.
MergeResult merge_config_file(const char *path, std::string &messages);
