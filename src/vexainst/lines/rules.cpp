// Choice lists, speed and link codes, concentrator limits: the rules the
// line and concentrator screens share with the package build.
#include <cstring>

#include "vexainst/edits.h"
#include "vexainst/lines/lines.h"

namespace lines {
namespace {
// Every choice list ends with a null entry. Speed and model texts are padded with spaces to a
// fixed field width, which is why comparisons go through trim.
const char *const counts[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", nullptr};
const char *const cables[] = {"8W/Direct    ", "4W/Direct    ", "8W/RS422Modem", "8W/RS232Modem", nullptr};
const char *const grid_cables[] = {"8W/Direct    ", "4W/Direct    ", "8W/RS422Modem", nullptr};

const char *const vex_direct[] = {"2400  ", "4800  ", "9600  ", "19.2K ", "38.4K ", "57.6K ", "76.8K ", "115K  ",
    "230K  ", "460K  ", "920K  ", "1.2M  ", "1.843M", "2.458M", "3.686M", "7.373M", "10M   ", nullptr};
const char *const rs422[] = {"2400  ", "4800  ", "9600  ", "14.4K ", "19.2K ", "38.4K ", "57.6K ", "76.8K ", "115K  ",
    "230K  ", "460K  ", "920K  ", "1.2M  ", nullptr};
const char *const rs232[] = {
    "2400  ", "4800  ", "9600  ", "14.4K ", "19.2K ", "38.4K ", "57.6K ", "64.1K ", "76.8K ", nullptr};
const char *const vex_4w[] = {"230K  ", "460K  ", "920K  ", "1.843M", nullptr};
const char *const kz_direct[] = {"2400  ", "4800  ", "9600  ", "19.2K ", "38.4K ", "57.6K ", "76.8K ", "115K  ",
    "230K  ", "460K  ", "920K  ", "1.2M  ", nullptr};
const char *const kz_4w[] = {"230K  ", "460K  ", nullptr};

const char *const vex_models[] = {"VEX/HUB-16", "K/HUB-16  ", "K/HUB-8   ", nullptr};
const char *const kz_models[] = {"K/HUB-16  ", "K/HUB-8   ", nullptr};
const char *const ebi[] = {"None      ", "PORTS/16vm", "PORTS/8vm ", "PORTS/8vmp", nullptr};
const char *const zvm_mods[] = {"PORTS/16vm", "PORTS/8vm ", "PORTS/8vmp", nullptr};

struct Entry {
    const char *speed;
    int line, link;
};
// Speed codes by connection; the link code is what a concentrator on the
// line is told.
const Entry direct_codes[] = {{"2400", 3, 3}, {"4800", 4, 4}, {"9600", 5, 5}, {"19.2K", 6, 6}, {"38.4K", 7, 7},
    {"57.6K", 8, 8}, {"76.8K", 9, 9}, {"115K", 10, 10}, {"230K", 11, 11}, {"460K", 12, 12}, {"920K", 13, 13},
    {"1.2M", 14, 14}, {nullptr, 0, 0}};
// Consulted only for VexZ boards, and only after direct_codes has no match.
const Entry direct_vex_codes[] = {
    {"1.843M", 70, 70}, {"2.458M", 71, 71}, {"3.686M", 72, 72}, {"7.373M", 73, 73}, {"10M", 74, 74}, {nullptr, 0, 0}};
const Entry rs422_codes[] = {{"2400", 15, 3}, {"4800", 16, 4}, {"9600", 17, 5}, {"14.4K", 33, 6}, {"19.2K", 18, 6},
    {"38.4K", 19, 7}, {"57.6K", 20, 8}, {"76.8K", 21, 9}, {"115K", 22, 10}, {"230K", 23, 11}, {"460K", 24, 12},
    {"920K", 25, 13}, {"1.2M", 26, 14}, {nullptr, 0, 0}};
const Entry rs232_codes[] = {{"2400", 35, 3}, {"4800", 36, 4}, {"9600", 37, 5}, {"14.4K", 38, 6}, {"19.2K", 39, 6},
    {"38.4K", 40, 7}, {"57.6K", 41, 8}, {"64.1K", 42, 9}, {"76.8K", 43, 9}, {nullptr, 0, 0}};
const Entry fourw_codes[] = {{"230K", 1, 1}, {"460K", 2, 2}, {nullptr, 0, 0}};
const Entry fourw_vex_codes[] = {{"920K", 67, 67}, {"1.843M", 69, 69}, {nullptr, 0, 0}};

enum Cable { DIRECT8, DIRECT4, RS422, RS232 };

// Any text other than the three named cables, including empty or unknown text, counts as an 8-wire
// direct cable.
Cable cable_of(const std::string &text)
{
    std::string t = trim(text);
    if (t == "4W/Direct")
        return DIRECT4;
    if (t == "8W/RS422Modem")
        return RS422;
    if (t == "8W/RS232Modem")
        return RS232;
    return DIRECT8;
}

// A linear scan up to the null sentinel. The match is exact, so the caller must pass a speed that
// is already trimmed.
const Entry *find_entry(const Entry *table, const std::string &speed)
{
    for (; table->speed; table++)
        if (speed == table->speed)
            return table;
    return nullptr;
}
}  // namespace

// Strips only spaces, not tabs. An empty or all-space string gives "".
std::string trim(const std::string &s)
{
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// Only pads and never shortens, so a string longer than width comes back unchanged.
std::string pad(const std::string &s, size_t width)
{
    std::string r = s;
    if (r.size() < width)
        r.append(width - r.size(), ' ');
    return r;
}

List conc_count_list() { return counts; }
List cable_list(bool gridlet) { return gridlet ? grid_cables : cables; }
List conc_model_list(bool vexz) { return vexz ? vex_models : kz_models; }
List ebi_list() { return ebi; }
List zvm_module_list() { return zvm_mods; }

List speed_list(const std::string &cable, bool vexz)
{
    switch (cable_of(cable)) {
    case DIRECT4:
        return vexz ? vex_4w : kz_4w;
    case RS422:
        return rs422;
    case RS232:
        return rs232;
    default:
        return vexz ? vex_direct : kz_direct;
    }
}

// Gives the last entry, which is the fastest. For example, a KZ direct cable gives "1.2M  " and a
// VexZ 4-wire cable gives "1.843M".
const char *default_speed(const std::string &cable, bool vexz)
{
    List l = speed_list(cable, vexz);
    return l[list_size(l) - 1];
}

int list_size(List list)
{
    int n = 0;
    while (list[n])
        n++;
    return n;
}

int list_index(List list, const std::string &text)
{
    std::string t = trim(text);
    for (int i = 0; list[i]; i++)
        if (trim(list[i]) == t)
            return i;
    return -1;
}

// Cycles through the list. The last entry, or text not in the list, wraps to the first entry. For
// example, "8" in the count list gives "0".
std::string next_choice(List list, const std::string &text)
{
    int i = list_index(list, text);
    if (i < 0 || !list[i + 1])
        return list[0];
    return list[i + 1];
}

// A speed missing from the connection's table falls back to that connection's top codes. For
// example, a KZ direct "10M" gives {14, 14}, and an unknown RS232 speed gives {43, 9}.
SpeedCode speed_code(const std::string &connect, const std::string &speed, bool vexz)
{
    std::string s = trim(speed);
    const Entry *e = nullptr;
    switch (cable_of(connect)) {
    case DIRECT8:
        e = find_entry(direct_codes, s);
        if (!e && vexz)
            e = find_entry(direct_vex_codes, s);
        if (!e)
            return vexz ? SpeedCode{75, 75} : SpeedCode{14, 14};
        break;
    case RS422:
        e = find_entry(rs422_codes, s);
        if (!e)
            return {26, 14};
        break;
    case RS232:
        e = find_entry(rs232_codes, s);
        if (!e)
            return {43, 9};
        break;
    case DIRECT4:
        e = find_entry(fourw_codes, s);
        if (!e && vexz)
            e = find_entry(fourw_vex_codes, s);
        if (!e)
            return vexz ? SpeedCode{69, 69} : SpeedCode{2, 2};
        break;
    }
    return {e->line, e->link};
}

// Maps a line code back to padded speed text. Tables are searched in this order and the first
// match wins. Link codes are not searched.
std::string speed_text(int code)
{
    // Codes the dialogue itself never writes but stored files may hold.
    switch (code) {
    case 0:
    case 60:
    case 61:
        return "115K  ";
    case 62:
    case 63:
        return "230K  ";
    case 64:
    case 65:
        return "460K  ";
    case 66:
        return "920K  ";
    case 68:
        return "1.843M";
    default:
        break;
    }
    // Codes found in no table, and not handled by the switch, yield six spaces.
    for (const Entry *table : {direct_codes, direct_vex_codes, rs422_codes, rs232_codes, fourw_codes, fourw_vex_codes})
        for (const Entry *e = table; e->speed; e++)
            if (e->line == code)
                return pad(e->speed, 6);
    return "      ";
}

std::string line_speed_text(const NODE *line, bool vexz)
{
    // A missing line, or a line without a stored speed, gets a per-kind default: 9600 for VexZ and
    // 1.2M otherwise.
    if (!line || !line->l.has_speed)
        return vexz ? "9600  " : "1.2M  ";
    return speed_text(line->l.speed);
}

std::string line_cable_text(const NODE *line)
{
    // A missing, unset or empty cable reads as 8-wire direct, padded to the 13-character field
    // width.
    if (!line || !line->l.has_cable || !line->l.cable || !*line->l.cable)
        return "8W/Direct    ";
    return pad(line->l.cable, 13);
}

bool is_modem_cable(const std::string &cable)
{
    Cable c = cable_of(cable);
    return (c == RS422 || c == RS232) && !trim(cable).empty();
}

bool khub_refused_speed(const std::string &speed)
{
    std::string s = trim(speed);
    // These are exactly the speeds that only the VexZ direct table offers.
    return s == "1.843M" || s == "2.458M" || s == "3.686M" || s == "7.373M" || s == "10M";
}

// VexZ boards always allow 14 concentrators. Other boards allow 14 only on the basic screen when
// DimCount is positive, and 8 otherwise.
int conc_limit(LineScreen screen, int brdtype)
{
    if (is_vexz_type(brdtype))
        return 14;
    if (screen == LineScreen::Basic && DimCount() > 0)
        return 14;
    return 8;
}

int board_ebi_count(const NODE *board) { return board ? count_children(board, MODULE_NODE) : 0; }

// Returns the corrected value and whether it changed. For example, value 6 with 5 others and limit
// 8 gives {3, true}. With 10 others, the fit of -2 is clamped to 0. Zero in total gives {1, true},
// so at least one concentrator remains.
CountCheck check_conc_count(int value, int others, int limit)
{
    if (value + others > limit) {
        int fit = limit - others;
        return {fit < 0 ? 0 : fit, true};
    }
    if (value + others == 0)
        return {1, true};
    return {value, false};
}

}  // namespace lines
