/*
 * Decides whether a board's I/O port or memory window already belongs to another driver, and shows
 * the warnings. pm_mem_kind turns a type into a window kind, and pm_mem_range turns the memory
 * text and that kind into a hexadecimal low/high pair. The pm_*_owner functions pass the address,
 * with the driver names that count as the family's own, to idcheck through a CommandRunner.
 * ChkIoAddr and ChkMemAddr call these with the default runner and raise the warning when an owner
 * comes back.
 */
#include "pmczzinst/addrcheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/idcheck.h"

int pm_mem_kind(const char *type)
{
    static const char *const k8[] = {"Nurv_2v(8K,RS232)", "Nurv_4v(8K,RS232/RS422)", "Nurv_8v(8K,RS232/RS422)",
        "Nurv_4w(8K,RS232/RS422)", "Nurv_8w(8K)"};
    static const char *const zk[] = {"Nurv_4k", "Nurv_4k(PCI)", "Nurv_8k(PCI)", "Nurv_8k"};
    // The type is first resolved through pm_board_type and then matched by its word, so a type
    // that does not resolve gives kind 0.
    const PmBoardType *t = pm_board_type(type);
    if (!t)
        return 0;
    for (const char *w : k8)
        if (strcmp(t->word, w) == 0)
            return 1;
    for (const char *w : zk)
        if (strcmp(t->word, w) == 0)
            return 2;
    return 0;
}

bool pm_mem_range(const char *text, int kind, std::string &low, std::string &high)
{
    low = mem_check_low(text);
    if (low.empty())
        return false;
    unsigned long start = strtoul(low.c_str(), nullptr, 16);
    // Short addresses take their end from the text: low "D0000" gives "D01FF" for kind 1, "D7FFF"
    // for kind 2 and "DFFFF" for kind 0.
    if (low.size() <= 5)
        high = kind == 1 ? low.substr(0, 2) + "1FF" : low.substr(0, 1) + (kind == 2 ? "7FFF" : "FFFF");
    // The text rule ends a window above 1 MB, or a 32K one in the upper
    // half of its 64K, before it starts: those get start + size.
    if (low.size() > 5 || strtoul(high.c_str(), nullptr, 16) < start) {
        unsigned long size = kind == 1 ? 0x1FF : kind == 2 ? 0x7FFF : 0xFFFF;
        char buf[24];
        snprintf(buf, sizeof buf, "%lX", start + size);
        high = buf;
    }
    return true;
}

std::string pm_io_owner(const PmFamily &family, const char *text, const CommandRunner &runner)
{
    std::string address = io_check_address(text);
    if (address.empty())
        return "";
    switch (family.key) {
    case PmFamilyKey::Pczz:
        return idcheck_io_owner(address, {"pczz"}, runner);
    case PmFamilyKey::Mczz:
        // Its own driver, installed by an earlier run, is no conflict.
        return idcheck_io_owner(address, {"mczz", "vexa"}, runner);
    default:
        return idcheck_io_owner(address, {"vexa"}, runner);
    }
}

std::string pm_mem_owner(const PmFamily &family, const char *text, int kind, const CommandRunner &runner)
{
    std::string low, high;
    if (!pm_mem_range(text, kind, low, high))
        return "";
    switch (family.key) {
    case PmFamilyKey::Mczz:
        // The MicroChannel family's windows are never checked, so ChkMemAddr stays silent for it.
        return "";
    case PmFamilyKey::Pczz:
        return idcheck_mem_owner(low, high, {"pczz"}, runner);
    case PmFamilyKey::Pczk:
        return idcheck_mem_owner(low, high, {"pczk", "vexa"}, runner);
    default:
        return idcheck_mem_owner(low, high, {"vexa"}, runner);
    }
}

bool ChkIoAddr(const PmFamily &family, const char *text)
{
    std::string who = pm_io_owner(family, text);
    if (who.empty())
        return false;
    io_conflict_warning(who, text, "Error return from newwin in ChkIoAddr().");
    return true;
}

void ChkMemAddr(const PmFamily &family, const char *text, int kind)
{
    std::string who = pm_mem_owner(family, text, kind);
    if (who.empty())
        return;
    std::string low, high;
    // The range is worked out again only to show its end; the result can be ignored because
    // pm_mem_owner found an owner only after this same call succeeded.
    pm_mem_range(text, kind, low, high);
    mem_conflict_warning(who, text, high, "Error return from newwin in ChkMemAddr().");
}

void SameIoMsg(int i, int j, const char *text)
{
    same_io_warning(i, j, text, "Error return from newwin in SameIoMsg().");
}
