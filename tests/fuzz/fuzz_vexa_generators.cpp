// Random configuration trees and sizing values through the vexa driver's
// generators: Space.c either refuses with a message and writes nothing, or
// declares only sizes from 0 to the bound, per-board bytes that fit a byte,
// and no negative count; the other package files never crash.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/vexa.h"
#include "space_check.h"
#include "vexainst/vexabuild.h"

namespace {

// Includes an empty text and zero spellings alongside ordinary addresses.
const char *const io_texts[] = {"0x324", "0x0", "0x000", "01000", "0xfff", "", "0x200"};

// Draws i from 0 to n inclusive; i == n, one past the table, yields a raw signed byte, so unknown
// and negative codes reach the generators. With four types, i == 4 gives such a code.
int pick_board_type(FuzzedDataProvider &in)
{
    const int n = static_cast<int>(board_types_end() - board_types_begin());
    const int i = in.ConsumeIntegralInRange(0, n);
    return i < n ? board_types_begin()[i].code : in.ConsumeIntegral<int8_t>();
}

void build_tree(FuzzedDataProvider &in)
{
    free_tree();
    // At most eight boards per tree.
    const int boards = in.ConsumeIntegralInRange(0, 8);
    for (int k = 0; k < boards; k++) {
        NODE *b = make_node(BOARD_NODE);
        if (!b)
            abort();
        append_node(b);
        set_text(&b->b.status, "No");
        set_board_type(b, pick_board_type(in));
        set_board_io(b, io_texts[in.ConsumeIntegralInRange<size_t>(0, std::size(io_texts) - 1)]);
        set_board_mem(b, in.ConsumeBool() ? "0xd0000" : "0x000000000");
        // A signed byte as the port count, so negative counts are generated and marked as given.
        b->b.nports = in.ConsumeIntegral<int8_t>();
        b->b.has_nports = 1;
        // Boards of these types take modules directly and get no lines; continue skips line
        // building for them.
        if (is_zvm_type(b->b.brdtype)) {
            for (int m = in.ConsumeIntegralInRange(0, 6); m > 0; m--)
                if (!add_module(b,
                        {in.PickValueInArray({T_PORTS, T_MODEM}), in.ConsumeIntegral<int8_t>(),
                            static_cast<char>('a' + in.ConsumeIntegralInRange(0, 25))}))
                    abort();
            continue;
        }
        for (int l = in.ConsumeIntegralInRange(0, 2); l > 0; l--) {
            // The line's numeric field is a random signed byte.
            NODE *line = add_line(b, {"8W", in.ConsumeIntegral<int8_t>()});
            if (!line)
                abort();
            for (int c = in.ConsumeIntegralInRange(0, 4); c > 0; c--) {
                ConcSpec cs{in.PickValueInArray({T_KZ, T_VEX}), "8W/Direct", in.ConsumeIntegral<int8_t>(),
                    in.ConsumeIntegral<int8_t>(), static_cast<char>('a' + in.ConsumeIntegralInRange(0, 25))};
                NODE *conc = add_conc(line, cs);
                if (!conc)
                    abort();
                for (int m = in.ConsumeIntegralInRange(0, 2); m > 0; m--)
                    if (!add_module(conc,
                            {T_PORTS, in.ConsumeIntegral<int8_t>(),
                                static_cast<char>('a' + in.ConsumeIntegralInRange(0, 25))}))
                        abort();
            }
        }
    }
    // Each setting kind from TTYNAME_NODE to VPIXSIZE_NODE is added with even odds; text kinds get
    // a fixed name, the rest a non-negative value.
    for (int kind = TTYNAME_NODE; kind <= VPIXSIZE_NODE; kind++) {
        if (!in.ConsumeBool())
            continue;
        NODE *s = make_node(kind);
        if (!s)
            abort();
        append_node(s);
        if (is_text_setting_kind(kind))
            set_text(&s->s.text, kind == PRNAME_NODE ? "pr" : "tty");
        else
            s->s.value = in.ConsumeIntegralInRange<int32_t>(0, INT32_MAX);
    }
}

// Every figure of the per-board configuration arrays fits an unsigned char.
void check_config_bytes(const std::string &text)
{
    // Walks each per-board array; 15 is the marker's length, so the body starts just after the
    // opening brace and newline.
    for (size_t at = text.find("_config[] = { \n"); at != std::string::npos;
         at = text.find("_config[] = { \n", at + 1)) {
        const size_t end = text.find("};", at);
        std::string body = text.substr(at + 15, end - at - 15);
        // Terms joined by '+' are added up, a comma starts a new entry, and any '-' aborts. For
        // "0x10+3, 7" the sums are 16, then 19, then 7.
        long sum = 0;
        bool plus = false;
        for (size_t i = 0; i < body.size();) {
            if (body[i] == '-')
                abort();
            if (isdigit(static_cast<unsigned char>(body[i]))) {
                char *end = nullptr;
                // Base 0 reads hex, octal and decimal spellings alike.
                long v = strtol(body.c_str() + i, &end, 0);
                sum = plus ? sum + v : v;
                if (sum < 0 || sum > 255)
                    abort();
                // Resumes right after the number strtol consumed.
                i = static_cast<size_t>(end - body.c_str());
                plus = false;
                continue;
            }
            if (body[i] == '+')
                plus = true;
            else if (body[i] == ',')
                sum = 0;
            i++;
        }
    }
}

}  // namespace

// Bytes are consumed in a fixed order (tree, then sizes, then flags), so reordering these calls
// changes what every stored input means.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    build_tree(in);
    Sizing s;
    s.ok = true;
    // Sizes span all int32 values, negatives included, so refusals are exercised too.
    s.bdsize = in.ConsumeIntegral<int32_t>();
    s.chsize = in.ConsumeIntegral<int32_t>();
    s.vpixsz = in.ConsumeIntegral<int32_t>();
    s.fwsize = in.ConsumeIntegral<int32_t>();
    const bool ncrm = in.ConsumeBool(), mp = in.ConsumeBool();

    SpaceTables t;
    // Fills t and returns a reason when the tables are refused.
    const std::optional<std::string> why = space_tables(s, &t);
    bool written = false;
    const std::string space = capture_stream([&](FILE *f) { return write_space(f, s, ncrm, mp); }, &written);
    check_space_outcome(why, written, space, SPACE_TABLE_MAX);
    if (!why) {
        check_config_bytes(space);
        // The computed total must be non-negative as well as the printed one.
        if (space.find("vexa_tot_chan = -") != std::string::npos || t.total < 0)
            abort();
        const size_t ports = space.find("vexanports[] = { ");
        const size_t ports_end = space.find('}', ports);
        // The port array, from its opening text up to the first closing brace, holds no minus
        // sign.
        if (space.substr(ports, ports_end - ports).find('-') != std::string::npos)
            abort();
        // The master file takes the table total, so it is only written once the tables are
        // accepted.
        capture_stream([&](FILE *f) {
            write_master(f, mp, ncrm, static_cast<int>(t.total));
            return true;
        });
    }
    // The lambda's result is whether the node list was written without error.
    capture_stream([](FILE *f) { return write_node_list(f) == 0; });
    capture_stream([&](FILE *f) {
        write_system(f, mp);
        return true;
    });
    // Frees the tree so the next input starts empty.
    free_tree();
    return 0;
}
