// The board type table.
#include "config/board_types.h"

namespace {

using F = BoardFamily;
using B = BoardBus;
using M = BoardModel;
using S = BoardShape;

// CONC and OWN are short aliases that keep the table rows within the line width; they are the same
// enum values as S::Concentrators and S::OwnPorts.
constexpr S CONC = S::Concentrators;
constexpr S OWN = S::OwnPorts;

// Code order. The misplaced-word messages are the reader's own spellings.
const BoardType table[] = {
    {11, "Nurv_K/Z_(ISA)", "unexpected Nurv_K/Z_(ISA) string", "T_KZ|T_ISABUS", F::Vexa, B::Isa, M::KZ, CONC},
    {12, "Nurv_K/Z_(EISA)", "unexpected Nurv_K/Z_(EISA) string", "T_KZ|T_EISABUS", F::Vexa, B::Eisa, M::KZ, CONC},
    {13, "Nurv_K/Z_(MC)", "unexpected Nurv_K/Z_(MC) string", "T_KZ|T_MCBUS", F::Vexa, B::Mc, M::KZ, CONC},
    {14, "Nurv_VEX/Z_(ISA)", "unexpected \"Nurv_VEX/Z_(ISA)\" string", "T_VEX|T_ISABUS", F::Vexa, B::Isa, M::VexZ,
        CONC},
    {15, "Nurv_VEX/Z_(EISA)", "unexpected VEX/Z_EISA string", "T_VEX|T_EISABUS", F::Vexa, B::Eisa, M::VexZ, CONC},
    {16, "Nurv_VEX/Z_(MC)", "unexpected VEX/Z_MC string", "T_VEX|T_MCBUS", F::Vexa, B::Mc, M::VexZ, CONC},
    {17, "Nurv_Zvm_(ISA)", "unexpected PC/Zvm string", "T_PCLITE|T_ISABUS", F::Vexa, B::Isa, M::Zvm, S::Modules},
    {18, "Nurv_Zvm_(EISA)", "unexpected EISA/Zvm string", "T_PCLITE|T_EISABUS", F::Vexa, B::Eisa, M::Zvm, S::Modules},
    {19, "Nurv_Zvm_(MC)", "unexpected MC/Zvm string", "T_PCLITE|T_MCBUS", F::Vexa, B::Mc, M::Zvm, S::Modules},
    {20, "Nurv_VEX/Z_(PCI)", "unexpected \"Nurv_VEX/Z_(PCI)\" string", "T_VEX|T_PCIBUS", F::Vexa, B::Pci, M::VexZ,
        CONC},
    {21, "Nurv_Zvm_(PCI)", "unexpected PCI/Zvm string", "T_PCLITE|T_PCIBUS", F::Vexa, B::Pci, M::Zvm, S::Modules},
    {22, "Nurv_Gridlet_(ISA)", "unexpected Nurv_Gridlet(ISA) string", "T_KZ|T_WV|T_ISABUS", F::Vexa, B::Isa, M::Gridlet,
        CONC},
    {23, "Nurv_Gridlet_(EISA)", "unexpected Nurv_Gridlet(EISA) string", "T_KZ|T_WV|T_EISABUS", F::Vexa, B::Eisa,
        M::Gridlet, CONC},
    {24, "Nurv_Gridlet_(MC)", "unexpected Nurv_Gridlet(MC) string", "T_KZ|T_WV|T_MCBUS", F::Vexa, B::Mc, M::Gridlet,
        CONC},
    {41, "Nurv_4k", "unexpected Nurv_4k string", "T_PCZK|T_PCLITE|T_ISABUS", F::Pczk, B::Isa, M::None, OWN},
    {42, "Nurv_8k", "unexpected Nurv_8k string", "T_PCZK|T_PCLITE|T_ISABUS", F::Pczk, B::Isa, M::None, OWN},
    {43, "Nurv_4k(PCI)", "unexpected Nurv_4k(PCI) string", "T_PCZK|T_PCLITE|T_PCIBUS", F::Pczk, B::Pci, M::None, OWN},
    {44, "Nurv_8k(PCI)", "unexpected Nurv_8k(PCI) string", "T_PCZK|T_PCLITE|T_PCIBUS", F::Pczk, B::Pci, M::None, OWN},
    {45, "Nurv_Wavelet_4", "unexpected Nurv Wavelet_4 string", "T_WVZZ|T_WV|T_ISABUS", F::Wavx, B::Isa, M::None, OWN},
    {46, "Nurv_Wavelet_8", "unexpected Nurv Wavelet_8 string", "T_WVZZ|T_WV|T_ISABUS", F::Wavx, B::Isa, M::None, OWN},
#define WAVELET_PLUS(code, size)                                                                                       \
    {                                                                                                                  \
        code, "Nurv_Wavelet_Plus_" size, "unexpected Nurv Wavelet_Plus_" size " string", "T_WVZZ|T_WV_PLUS|T_ISABUS",  \
            F::Wavx, B::Isa, M::None, OWN                                                                              \
    }
    WAVELET_PLUS(47, "8(16K)"),
    WAVELET_PLUS(48, "8(32K)"),
    WAVELET_PLUS(49, "8(64K)"),
    WAVELET_PLUS(50, "16(16K)"),
    WAVELET_PLUS(51, "16(32K)"),
    WAVELET_PLUS(52, "16(64K)"),
    WAVELET_PLUS(53, "24(16K)"),
    WAVELET_PLUS(54, "24(32K)"),
    WAVELET_PLUS(55, "24(64K)"),
    WAVELET_PLUS(56, "32(16K)"),
    WAVELET_PLUS(57, "32(32K)"),
    WAVELET_PLUS(58, "32(64K)"),
#undef WAVELET_PLUS
    {59, "Nurv_Wavelet_Plus(MC)_8", "unexpected Nurv Wavelet Plus(MC)_8 string", "T_WVZZ|T_WV_PLUS|T_MCBUS", F::Wavx,
        B::Mc, M::None, OWN},
    {60, "Nurv_Wavelet_Plus(MC)_16", "unexpected Nurv Wavelet Plus(MC) 16 string", "T_WVZZ|T_WV_PLUS|T_MCBUS", F::Wavx,
        B::Mc, M::None, OWN},
    {61, "Nurv_Wavelet_Plus(MC)_24", "unexpected Nurv Wavelet Plus(MC) 24 string", "T_WVZZ|T_WV_PLUS|T_MCBUS", F::Wavx,
        B::Mc, M::None, OWN},
    {62, "Nurv_Wavelet_Plus(MC)_32", "unexpected Nurv Wavelet Plus(MC) 32 string", "T_WVZZ|T_WV_PLUS|T_MCBUS", F::Wavx,
        B::Mc, M::None, OWN},
    // The driver reads the type table by board index like all the others, so
    // the Corvane ISA, EISA and MC boards need their entry too.
    {106, "Corvane_8_(ISA,256K)", "unexpected Corvane_8_(ISA,256K) string", "T_CRZZ|T_ISABUS", F::Corv, B::Isa, M::None,
        OWN},
    {107, "Corvane_8_(ISA,16K)", "unexpected Corvane_8_(ISA,16K) string", "T_CRZZ|T_ISABUS", F::Corv, B::Isa, M::None,
        OWN},
    {108, "Corvane_16_(ISA,16K)", "unexpected Corvane_16_(ISA,16K) string", "T_CRZZ|T_ISABUS", F::Corv, B::Isa, M::None,
        OWN},
    {109, "Corvane_16_(ISA,256K)", "unexpected Corvane_16_(ISA,256K) string", "T_CRZZ|T_ISABUS", F::Corv, B::Isa,
        M::None, OWN},
    {110, "Corvane_8_(EISA)", "unexpected Corvane_8_(EISA) string", "T_CRZZ|T_EISABUS", F::Corv, B::Eisa, M::None, OWN},
    {111, "Corvane_16_(EISA)", "unexpected Corvane_16_(EISA) string", "T_CRZZ|T_EISABUS", F::Corv, B::Eisa, M::None,
        OWN},
    {112, "Corvane_Zp_8", "unexpected Corvane_Zp_8) string", "T_CRZZ|T_PCIBUS", F::Corv, B::Pci, M::None, OWN},
    {113, "Corvane_Zp_16", "unexpected Corvane_Zp_16 string", "T_CRZZ|T_PCIBUS", F::Corv, B::Pci, M::None, OWN},
    {114, "Corvane_8_(MC,16K)", "unexpected Corvane_8_(MC,16K) string", "T_CRZZ|T_MCBUS", F::Corv, B::Mc, M::None, OWN},
    {115, "Corvane_16_(MC,16K)", "unexpected Corvane_16_(MC,16K) string", "T_CRZZ|T_MCBUS", F::Corv, B::Mc, M::None,
        OWN},
    {116, "Corvane_8_(MC,256K)", "unexpected Corvane_8_(MC,256K) string", "T_CRZZ|T_MCBUS", F::Corv, B::Mc, M::None,
        OWN},
    {117, "Corvane_16_(MC,256K)", "unexpected Corvane_16_(MC,256K) string", "T_CRZZ|T_MCBUS", F::Corv, B::Mc, M::None,
        OWN},
};

// family_name indexes this array by the BoardFamily value, so its order must follow the enum's
// declaration order Vexa, Pczk, Wavx, Corv, and a new family needs its name added at the matching
// position.
const char *const family_names[] = {"vexa", "pczk", "wavx", "corv"};

}  // namespace

// Linear search of the table. Every type_is, type_on and type_shaped predicate in the header goes
// through it, so one predicate costs up to one pass over the table. The pointer returned is to the
// static entry and stays valid for the whole run.
const BoardType *board_type(int code)
{
    // The codes in the table are distinct, so the first match is the only one. For example,
    // board_type(45) passes the fourteen rows 11–24 and the four rows 41–44, then returns the Wavx
    // row.
    for (const BoardType &t : table)
        if (t.code == code)
            return &t;
    // Gaps such as 25–40 and 63–105, and any code outside 11–117, end here. The header predicates
    // then answer false for them.
    return nullptr;
}

// Together with board_types_end this gives the half-open range [begin, end) in the table's code
// order.
const BoardType *board_types_begin() { return table; }

// The end is derived from sizeof, so it follows the table's length when rows are added or removed.
const BoardType *board_types_end() { return table + sizeof table / sizeof table[0]; }

// The enum value is used directly as the index into family_names.
const char *family_name(BoardFamily f) { return family_names[static_cast<int>(f)]; }

// The range comes from the first and last table rows of the family, so it is correct only while
// the table stays in code order and each family's rows are adjacent. Gaps inside the range are not
// checked. For Wavx, rows 45 to 62 give lo = 45 and hi = 62. A family with no rows leaves lo = 0
// and hi = -1, a range that no code satisfies.
void family_codes(BoardFamily f, int *lo, int *hi)
{
    *lo = 0;
    *hi = -1;
    // The scan covers every row instead of stopping at the end of the family, because hi must
    // reach that family's last row.
    for (const BoardType &t : table) {
        // Rows of other families are skipped, so hi is the last code of this family, not the last
        // code in the table.
        if (t.family != f)
            continue;
        // hi < lo holds only before the first matching row, because of the 0 and -1 start. That
        // row sets lo, and each later row only raises hi.
        if (*hi < *lo)
            *lo = t.code;
        *hi = t.code;
    }
}

// Returns the first vexa row whose model and bus both match. For example, (VexZ, Pci) gives 20 and
// (Zvm, Mc) gives 19.
int vexa_type_code(BoardModel m, BoardBus b)
{
    // Rows of other families are excluded even though their model is None, so (None, Isa) finds
    // nothing.
    for (const BoardType &t : table)
        if (t.family == BoardFamily::Vexa && t.model == m && t.bus == b)
            return t.code;
    // No row has code 0, so 0 cannot be confused with a real type. It is returned for pairs with
    // no row, such as (KZ, Pci) or (Gridlet, Pci).
    return 0;
}
