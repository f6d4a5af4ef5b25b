/*
 * Holds the fixed tables behind pmczzinst: fifty board types with their record codes, port counts,
 * memory lists and visible fields, and five families that reach their choice and I/O address lists
 * through spans. Lookups search these tables linearly, by family key, by the option flags, by
 * record code or by file word. pm_memory_list expands a memory-list kind into address strings at
 * call time, so each call builds a new vector. The spans and pointers handed out refer to static
 * arrays and stay valid for the life of the program.
 */
#include "pmczzinst/families.h"

#include <cstdio>
#include <cstring>

namespace {

using F = PmFamilyKey;
using M = PmMemList;
using S = PmFields;

// Codes follow the table order from 20 on; below 20 are the file's keywords.
const PmBoardType board_types[] = {
    {20, "Corvane_Zp_8", 8, F::Corv, M::None, S::Neither, "unexpected Corvane_Zp_8) string"},
    {21, "Corvane_Zp_16", 16, F::Corv, M::None, S::Neither, "unexpected Corvane_Zp_16 string"},
    {22, "Corvane_8_(EISA)", 8, F::Corv, M::K16, S::Both, "unexpected Corvane_8_(EISA) string"},
    {23, "Corvane_16_(EISA)", 16, F::Corv, M::K16, S::Both, "unexpected Corvane_16_(EISA) string"},
    {24, "Corvane_8_(MC,256K)", 8, F::Corv, M::None, S::NoMemory, "unexpected Corvane_8_(MC,256K) string"},
    {25, "Corvane_8_(MC,16K)", 8, F::Corv, M::None, S::NoMemory, "unexpected Corvane_8_(MC,16K) string"},
    {26, "Corvane_16_(MC,256K)", 16, F::Corv, M::None, S::NoMemory, "unexpected Corvane_16_(MC,256K) string"},
    {27, "Corvane_16_(MC,16K)", 16, F::Corv, M::None, S::NoMemory, "unexpected Corvane_16_(MC,16K) string"},
    {28, "Corvane_8_(ISA,256K)", 8, F::Corv, M::K16, S::Both, "unexpected Corvane_8_(ISA,256K) string"},
    {29, "Corvane_8_(ISA,16K)", 8, F::Corv, M::K16, S::Both, "unexpected Corvane_8_(ISA,16K) string"},
    {30, "Corvane_16_(ISA,256K)", 16, F::Corv, M::K16, S::Both, "unexpected Corvane_16_(ISA,256K) string"},
    {31, "Corvane_16_(ISA,16K)", 16, F::Corv, M::K16, S::Both, "unexpected Corvane_16_(ISA,16K) string"},
    {32, "Nurv_Wavelet_4", 4, F::Wavx, M::K64Wavelet, S::Both, "unexpected Nurv Wavelet_4 string"},
    {33, "Nurv_Wavelet_8", 8, F::Wavx, M::K64Wavelet, S::Both, "unexpected Nurv Wavelet_8 string"},
    {34, "Nurv_Wavelet_Plus_8(16K)", 8, F::Wavx, M::K16, S::Both, "unexpected Nurv Wavelet_Plus_8(16K) string"},
    {35, "Nurv_Wavelet_Plus_8(32K)", 8, F::Wavx, M::K32Wavelet, S::Both, "unexpected Nurv Wavelet_Plus_8(32K) string"},
    {36, "Nurv_Wavelet_Plus_8(64K)", 8, F::Wavx, M::K64Wavelet, S::Both, "unexpected Nurv Wavelet_Plus_8(64K) string"},
    {37, "Nurv_Wavelet_Plus_16(16K)", 16, F::Wavx, M::K16, S::Both, "unexpected Nurv Wavelet_Plus_16(16K) string"},
    {38, "Nurv_Wavelet_Plus_16(32K)", 16, F::Wavx, M::K32Wavelet, S::Both,
        "unexpected Nurv Wavelet_Plus_16(32K) string"},
    {39, "Nurv_Wavelet_Plus_16(64K)", 16, F::Wavx, M::K64Wavelet, S::Both,
        "unexpected Nurv Wavelet_Plus_16(64K) string"},
    {40, "Nurv_Wavelet_Plus_24(16K)", 24, F::Wavx, M::K16, S::Both, "unexpected Nurv Wavelet_Plus_24(16K) string"},
    {41, "Nurv_Wavelet_Plus_24(32K)", 24, F::Wavx, M::K32Wavelet, S::Both,
        "unexpected Nurv Wavelet_Plus_24(32K) string"},
    {42, "Nurv_Wavelet_Plus_24(64K)", 24, F::Wavx, M::K64Wavelet, S::Both,
        "unexpected Nurv Wavelet_Plus_24(64K) string"},
    {43, "Nurv_Wavelet_Plus_32(16K)", 32, F::Wavx, M::K16, S::Both, "unexpected Nurv Wavelet_Plus_32(16K) string"},
    {44, "Nurv_Wavelet_Plus_32(32K)", 32, F::Wavx, M::K32Wavelet, S::Both,
        "unexpected Nurv Wavelet_Plus_32(32K) string"},
    {45, "Nurv_Wavelet_Plus_32(64K)", 32, F::Wavx, M::K64Wavelet, S::Both,
        "unexpected Nurv Wavelet_Plus_32(64K) string"},
    {46, "Nurv_Wavelet_Plus(MC)_8", 8, F::Wavx, M::None, S::NoMemory, "unexpected Nurv Wavelet Plus(MC)_8 string"},
    {47, "Nurv_Wavelet_Plus(MC)_16", 16, F::Wavx, M::None, S::NoMemory, "unexpected Nurv Wavelet Plus(MC) 16 string"},
    {48, "Nurv_Wavelet_Plus(MC)_24", 24, F::Wavx, M::None, S::NoMemory, "unexpected Nurv Wavelet Plus(MC) 24 string"},
    {49, "Nurv_Wavelet_Plus(MC)_32", 32, F::Wavx, M::None, S::NoMemory, "unexpected Nurv Wavelet Plus(MC) 32 string"},
    {50, "Nurv_2v(8K,RS232)", 2, F::Pczz, M::K8, S::Both, "unexpected Nurv 2v(8K) string"},
    {51, "Nurv_4v(64K,RS232)", 4, F::Pczz, M::K64Pc, S::Both, "unexpected Nurv-4v(64K) string"},
    {52, "Nurv_4w(8K,RS232/RS422)", 4, F::Pczz, M::K8, S::Both, "unexpected Nurv_4w(8K) string"},
    {53, "Nurv_4v(8K,RS232/RS422)", 4, F::Pczz, M::K8, S::Both, "unexpected Nurv_4v(8K) string"},
    {54, "Nurv_8v(64K,RS232)", 8, F::Pczz, M::K64Pc, S::Both, "unexpected Nurv_8v(64K) string"},
    {55, "Nurv_8w(8K)", 8, F::Pczz, M::K8, S::Both, "unexpected Nurv_8w(8K) string"},
    {56, "Nurv_8v(8K,RS232/RS422)", 8, F::Pczz, M::K8, S::Both, "unexpected Nurv_8v(8K) string"},
    {57, "Nurv_16v(64K,RS232)", 16, F::Pczz, M::K64Pc, S::Both, "unexpected Nurv_16v(64K) string"},
    {58, "Nurv_8j", 8, F::Pczz, M::K64Pc, S::Both, "unexpected Nurv_8j string"},
    {59, "Nurv_16j", 16, F::Pczz, M::K64Pc, S::Both, "unexpected \"Nurv_16j\" string"},
    {60, "Nurv_2v(8K,MC,RS232)", 2, F::Mczz, M::None, S::McOnly, "unexpected Nurv_2v(8K,MC,RS232) string"},
    {61, "Nurv_4v(8K,MC,RS232)", 4, F::Mczz, M::None, S::McOnly, "unexpected Nurv_4v(8K,MC,RS232) string"},
    {62, "Nurv_8v(8K,MC,RS232)", 8, F::Mczz, M::None, S::McOnly, "unexpected Nurv_8v(8K,MC,RS232) string"},
    {63, "Nurv_4j_(MC)", 4, F::Mczz, M::None, S::McOnly, "unexpected Nurv_4j(MC) string"},
    {64, "Nurv_8j_(MC)", 8, F::Mczz, M::None, S::McOnly, "unexpected Nurv_8j(MC) string"},
    {65, "Nurv_16j_(MC)", 16, F::Mczz, M::None, S::McOnly, "unexpected Nurv_16j(MC) string"},
    {66, "Nurv_4k", 4, F::Pczk, M::K32, S::Both, "unexpected Nurv_4k string"},
    {67, "Nurv_8k", 8, F::Pczk, M::K32, S::Both, "unexpected Nurv_8k string"},
    {68, "Nurv_4k(PCI)", 4, F::Pczk, M::None, S::Neither, "unexpected Nurv_4k(PCI) string"},
    {69, "Nurv_8k(PCI)", 8, F::Pczk, M::None, S::Neither, "unexpected Nurv_8k string"},
};

// Choice lists of the form.
const char *const pc_list[] = {"Nurv_2v(8K,RS232)", "Nurv_4v(64K,RS232)", "Nurv_4v(8K,RS232/RS422)",
    "Nurv_8v(64K,RS232)", "Nurv_8v(8K,RS232/RS422)", "Nurv_16v(64K,RS232)", "Nurv_8j", "Nurv_16j"};
// Nurv_4k(PCI) and Nurv_8k(PCI) have the Neither field setting in the type table, so their pages
// carry no address fields.
const char *const zk_list[] = {"Nurv_4k", "Nurv_8k", "Nurv_4k(PCI)", "Nurv_8k(PCI)"};
const char *const mc_list[] = {"Nurv_2v(8K,MC,RS232)", "Nurv_4v(8K,MC,RS232)", "Nurv_8v(8K,MC,RS232)", "Nurv_4j_(MC)",
    "Nurv_8j_(MC)", "Nurv_16j_(MC)"};
const char *const wavelet_list[] = {"Nurv_Wavelet_4", "Nurv_Wavelet_8", "Nurv_Wavelet_Plus_8(16K)",
    "Nurv_Wavelet_Plus_8(32K)", "Nurv_Wavelet_Plus_8(64K)", "Nurv_Wavelet_Plus_16(16K)", "Nurv_Wavelet_Plus_16(32K)",
    "Nurv_Wavelet_Plus_16(64K)", "Nurv_Wavelet_Plus_24(16K)", "Nurv_Wavelet_Plus_24(32K)", "Nurv_Wavelet_Plus_24(64K)",
    "Nurv_Wavelet_Plus_32(16K)", "Nurv_Wavelet_Plus_32(32K)", "Nurv_Wavelet_Plus_32(64K)"};
// These are the wavx family's mc_types; every one of them has the NoMemory field setting and no
// memory list.
const char *const mc_wavelet_list[] = {
    "Nurv_Wavelet_Plus(MC)_8", "Nurv_Wavelet_Plus(MC)_16", "Nurv_Wavelet_Plus(MC)_24", "Nurv_Wavelet_Plus(MC)_32"};
const char *const corvane_list[] = {"Corvane_Zp_8", "Corvane_Zp_16"};
// The order differs from the type table, which puts the 256K and 16K boards the other way round,
// so the form lists them as written here rather than by code.
const char *const mc_corvane_list[] = {
    "Corvane_8_(MC,256K)", "Corvane_16_(MC,256K)", "Corvane_8_(MC,16K)", "Corvane_16_(MC,16K)"};

// The families table assigns io_p to pczz, io_r to both mczz and pczk, io_a to corv and io_s to
// wavx.
const char *const io_p[] = {"0x100", "0x110", "0x120", "0x200", "0x220", "0x300", "0x320"};
const char *const io_r[] = {"0x104", "0x114", "0x124", "0x204", "0x224", "0x304", "0x324"};
// The corv family offers all eight addresses, but new boards draw only from the first seven, so
// 0x708 is never picked automatically.
const char *const io_a[] = {"0x200", "0x208", "0x300", "0x308", "0x600", "0x608", "0x700", "0x708"};
// The wavx family offers all thirteen addresses, but new boards take only the first seven, 0x100
// through 0x200.
const char *const io_s[] = {"0x100", "0x110", "0x120", "0x180", "0x1A0", "0x1B0", "0x200", "0x220", "0x280", "0x2A0",
    "0x2B0", "0x300", "0x320"};
// A new pczz board takes the highest free address first.
const char *const new_io_p[] = {"0x320", "0x300", "0x220", "0x200", "0x120", "0x110", "0x100"};

// Takes the length from the array type, so adding an entry to a list needs no count change
// anywhere.
template <class T, size_t N>
std::span<const T> all(const T (&a)[N])
{
    return {a, N};
}
// Clamps n to the array length: first(io_s, 7) covers seven of thirteen entries, while first(io_a,
// 20) would cover all eight.
template <class T, size_t N>
std::span<const T> first(const T (&a)[N], size_t n)
{
    return {a, n < N ? n : N};
}

// pm_family searches this table by key, so each key needs an entry. Corv has null prefixes and an
// offset of -1 because its port ranges use their own formats, and mczz has no option letter
// because it is the fallback of pm_family_for.
const PmFamily families[] = {
    {F::Pczz, "pczz", 'p', "/etc/nurv/pczz/pczzconf", all(pc_list), {}, all(io_p), all(new_io_p), 4,
        "Nurv Zv/Zj Installation", "Nurv Zv/Zj Change/Show ", "Nurv_8v(8K,RS232/RS422)", "term/i", "pri", "prI", 0,
        "/etc/nurv/text/info/pmczz_memaddr"},
    {F::Mczz, "mczz", '\0', "/etc/nurv/mczz/mczzconf", all(mc_list), {}, all(io_r), all(io_r), 4,
        "Nurv Zv/Zj(MC) Installation", "Nurv Zv/Zj(MC) Change/Show ", "Nurv_8k", "term/i", "pri", "prI", 0,
        "/etc/nurv/text/info/pmczz_memaddr"},
    {F::Pczk, "pczk", 'r', "/etc/nurv/vexa/pczkconf", all(zk_list), {}, all(io_r), all(io_r), 7, "Nurv Zk Installation",
        "Nurv Zk Change/Show ", "Nurv_8k", "term/r", "prr", "prR", 0, "/etc/nurv/text/info/pmczz_memaddr1"},
    {F::Wavx, "wavx", 's', "/etc/nurv/vexa/wavxconf", all(wavelet_list), all(mc_wavelet_list), all(io_s),
        first(io_s, 7), 7, "Nurv Wavelet Installation", "Nurv Wavelet Change/Show", "Nurv_Wavelet_Plus_8(16K)",
        "term/s", "prs", "prS", 2, "/etc/nurv/text/info/pmczz_memaddr"},
    {F::Corv, "corv", 'a', "/etc/nurv/vexa/corvconf", all(corvane_list), all(mc_corvane_list), all(io_a),
        first(io_a, 7), 7, "Nurv Corvane Installation", "Nurv Corvane Change/Show", "Corvane_Zp_8", nullptr, nullptr,
        nullptr, -1, "/etc/nurv/text/info/pmczz_memaddr"},
};

// Appends every address from `from` to `to` inclusive, in steps of `step`; 0x0C0000 to 0x0E0000 by
// 0x2000 gives seventeen strings, ending with "0x0E0000".
void add_range(std::vector<std::string> &out, unsigned from, unsigned to, unsigned step)
{
    // A 32-bit unsigned needs at most "0x" plus eight digits and the terminator, so sixteen bytes
    // are enough.
    char buf[16];
    for (unsigned a = from; a <= to; a += step) {
        snprintf(buf, sizeof buf, "0x%06X", a);
        out.emplace_back(buf);
    }
}

}  // namespace

// The span views the static table, so callers may keep it.
std::span<const PmFamily> pm_families() { return families; }

const PmFamily &pm_family(PmFamilyKey key)
{
    for (const PmFamily &f : families)
        if (f.key == key)
            return f;
    // Cannot be reached while every key has an entry; it returns the pczz entry instead of
    // failing.
    return families[0];
}

// Earlier flags win: with both -p and -s set, the pczz family is chosen, and with none set, mczz.
const PmFamily &pm_family_for(bool p, bool r, bool s, bool a)
{
    if (p)
        return pm_family(F::Pczz);
    if (r)
        return pm_family(F::Pczk);
    if (s)
        return pm_family(F::Wavx);
    if (a)
        return pm_family(F::Corv);
    return pm_family(F::Mczz);
}

std::span<const PmBoardType> pm_board_types() { return board_types; }

// Returns a pointer into the static table, or nullptr for a code outside 20 to 69, such as the 0
// that addnode stores for an unknown type word.
const PmBoardType *pm_board_type(int code)
{
    for (const PmBoardType &t : board_types)
        if (t.code == code)
            return &t;
    return nullptr;
}

const PmBoardType *pm_board_type(const char *word)
{
    // A null word finds nothing, which also lets pm_type_ports and pm_board_ports take null.
    if (!word)
        return nullptr;
    size_t len = strlen(word);
    // Form fields are padded with blanks, so trailing spaces are dropped before comparing; leading
    // spaces are kept and make the lookup fail.
    while (len && word[len - 1] == ' ')
        len--;
    // The length must match exactly, so "Nurv_8j   " finds code 58 and not "Nurv_8j_(MC)", which
    // shares its first seven characters.
    for (const PmBoardType &t : board_types)
        if (strlen(t.word) == len && strncmp(t.word, word, len) == 0)
            return &t;
    return nullptr;
}

int pm_type_ports(const char *word)
{
    const PmBoardType *t = pm_board_type(word);
    // An unknown name gives 0 ports.
    return t ? t->ports : 0;
}

// None yields an empty list; every other kind starts from the same empty vector.
std::vector<std::string> pm_memory_list(PmMemList list)
{
    std::vector<std::string> out;
    switch (list) {
    case M::None:
        break;
    case M::K8:
        // Steps of 0x2000 give seventeen addresses from 0x0C0000 to 0x0E0000, then 0xF00000
        // follows, eighteen in all.
        add_range(out, 0x0C0000, 0x0E0000, 0x2000);
        out.emplace_back("0xF00000");
        break;
    case M::K64Pc:
        // Assignment replaces the empty vector with four fixed addresses.
        out = {"0x0C0000", "0x0D0000", "0x0E0000", "0xD00000"};
        break;
    case M::K32:
        out.emplace_back("0x0A0000");
        // After 0x0A0000 come eight addresses from 0x0C0000 to 0x0F8000, nine entries in all.
        add_range(out, 0x0C0000, 0x0F8000, 0x8000);
        break;
    case M::K16:
        out.emplace_back("0x0A0000");
        // After 0x0A0000 come sixteen addresses from 0x0C0000 to 0x0FC000 in steps of 0x4000.
        add_range(out, 0x0C0000, 0x0FC000, 0x4000);
        // Eight more, from 0xF00000 to 0xF70000, give K16 twenty-five entries; K32Wavelet shares
        // this tail, giving 1 + 8 + 8 = 17.
        add_range(out, 0xF00000, 0xF70000, 0x10000);
        break;
    case M::K32Wavelet:
        out.emplace_back("0x0A0000");
        add_range(out, 0x0C0000, 0x0F8000, 0x8000);
        add_range(out, 0xF00000, 0xF70000, 0x10000);
        break;
    case M::K64Wavelet:
        // Five fixed addresses, then the same eight from 0xF00000 upward, thirteen in all.
        out = {"0x0A0000", "0x0C0000", "0x0D0000", "0x0E0000", "0x0F0000"};
        add_range(out, 0xF00000, 0xF70000, 0x10000);
        break;
    }
    return out;
}
