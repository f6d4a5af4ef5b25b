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
