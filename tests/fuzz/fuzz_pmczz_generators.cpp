// Random board lists and size values through the second family's
// generators: Space.c either refuses with a message and writes nothing, or
// declares only sizes from 0 to the bound; the other package files never
// crash.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pmczzinst/pmczz.h"
#include "pmczzinst/pmczzpkg.h"
#include "pmczzinst/pmczzspace.h"
#include "space_check.h"

namespace {

// Fixed address spellings, hex and one with a leading zero, with zero and high values among them,
// so each run gets texts the readers actually see.
const char *const io_texts[] = {"0x200", "0x0", "0x2B0", "01000", "0xFFF"};
const char *const mem_texts[] = {"0x0D0000", "0x00", "0xFFFFFF"};

// Rebuilds the global list after pm_head with 0 to 12 records, about four in five of them boards
// and the rest settings, and returns how many boards it appended.
int build_list(FuzzedDataProvider &in)
{
    // Each run starts from an empty list, so records from the previous input never reach the
    // generators.
    pm_free_list();
    PmRecord *tail = &pm_head;
    const auto types = pm_board_types();
    int boards = 0;
    for (int k = in.ConsumeIntegralInRange(0, 12); k > 0; k--) {
        const bool board = in.ConsumeProbability<float>() < 0.8f;
        // Non-board records get a random setting kind; text kinds receive a fixed name, the others
        // any non-negative value.
        PmRecord *r = pm_make_record(board ? PM_BOARD : in.ConsumeIntegralInRange<int>(PM_TTYNAME, PM_VPIXSIZE));
        if (!r)
            abort();
        tail->next = r;
        tail = r;
        if (!board) {
            if (pm_is_text_kind(r->kind))
                pm_set_text(&r->text, "term/i");
            else
                r->value = in.ConsumeIntegralInRange<int32_t>(0, INT32_MAX);
            continue;
        }
        boards++;
        const size_t t = in.ConsumeIntegralInRange<size_t>(0, types.size());
        // t may equal types.size(), one past the table, and then a raw byte becomes the type. With
        // five known types, t == 5 gives an unknown code.
        r->type = t < types.size() ? static_cast<uint8_t>(types[t].code) : in.ConsumeIntegral<uint8_t>();
        r->type_given = true;
        pm_set_text(&r->io_text, io_texts[in.ConsumeIntegralInRange<size_t>(0, std::size(io_texts) - 1)]);
        r->io_given = true;
        pm_set_text(&r->mem_text, mem_texts[in.ConsumeIntegralInRange<size_t>(0, std::size(mem_texts) - 1)]);
        r->mem_given = true;
        r->ports = in.ConsumeIntegral<uint8_t>();
        // The port count is always filled but only sometimes marked given, so both given and
        // defaulted counts are generated.
        r->ports_given = in.ConsumeBool();
    }
    return boards;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int listed = build_list(in);
    // The board count handed to the generators may differ from the list: with two listed boards it
    // ranges from 0 to 3.
    const int boards = in.ConsumeIntegralInRange(0, listed + 1);
    const PmDriver d = in.ConsumeBool() ? PmDriver::Mczz : PmDriver::Pczz;
    PmSizes s;
    // Sizes span the whole int32 range, negatives included, so refusals are exercised as well as
    // accepted tables.
    s.chsize = in.ConsumeIntegral<int32_t>();
    s.bssize = in.ConsumeIntegral<int32_t>();
    s.vpixsz = in.ConsumeIntegral<int32_t>();
    s.bdsize = in.ConsumeIntegral<int32_t>();
    s.fwsize = in.ConsumeIntegral<int32_t>();
    const bool ncrm = in.ConsumeBool(), mp = in.ConsumeBool();

    // The verdict alone; a present string is the reason for refusing.
    const std::optional<std::string> why = pm_space_tables(d, boards, s, nullptr);
    bool written = false;
    const std::string space =
        capture_stream([&](FILE *f) { return pm_write_space(f, d, boards, s, ncrm, mp); }, &written);
    // The verdict, whether Space.c was written, and its text must agree with each other and with
    // the table bound.
    check_space_outcome(why, written, space, PM_SPACE_TABLE_MAX);
    if (!why) {
        // An accepted table never declares a negative total channel count.
        if (space.find("_tot_chan = -") != std::string::npos)
            abort();
    }
    // These files are only run for crashes, so the lambda reports success whatever they print.
    capture_stream([&](FILE *f) {
        pm_write_master(f, d, boards, mp, ncrm);
        pm_write_system(f, d, boards, mp);
        pm_write_rc(f, d, boards, in.PickValueInArray({PmMdevice::File, PmMdevice::Directory, PmMdevice::None}));
        return true;
    });
    // Frees the list so the next input starts empty and nothing is left for leak detection.
    pm_free_list();
    return 0;
}
