// The device-node list: every node name of the driver with its minor
// number, in groups of two terminal nodes and two printer nodes.
#include "config/vexa.h"
#include "vexainst/vexabuild.h"

namespace {

// Letter of a port of the sibling families: 1-26 a-z, 27-32 a-f again.
char port_letter(int j)
{
    // Ports 1 to 26 map to a to z, and 27 to 32 start again at a. For example, j=28 gives 'b'; any
    // other j gives 'x'.
    if (j >= 1 && j <= 26)
        return static_cast<char>('a' + j - 1);
    if (j >= 27 && j <= 32)
        return static_cast<char>('a' + j - 27);
    return 'x';
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int write_node_list(FILE *fp)
{
    const char *pr = family_prname("vexa");
    if (!pr)
        pr = "pr";
    // Indexed by unit letter, so numbering carries on across boards. If one 'A' unit has 8 ports,
    // the next 'A' unit starts at 09.
    int named[256] = {};  // ports named so far per letter, whole tree
    int k = -1;           // board ordinal
    // These are the numbers in the names of each family's first board. Each board of that family
    // adds one.
    int corv = 0, wavx = 3, pczk = 1;

    for (const NODE *b : const_boards()) {
        k++;
        int ports = 0;  // ports named so far on this board
        const int board_type = b->b.brdtype;
        const int count = b->b.nports;
        if (type_is(board_type, BoardFamily::Corv)) {
            for (int j = 0; j < count; j++, ports++) {
                // Each board owns a block of 1024 minors, and each port takes four in a row. For
                // example, board k=1 with ports=3 gives 1036 to 1039.
                int m = k * 1024 + 4 * ports;
                char h = "0123456789abcdef"[j & 15];
                fprintf(fp, "a0%d%cm\t%d\n", corv, h, m);
                fprintf(fp, "a0%d%cs\t%d\n", corv, h, m + 1);
                fprintf(fp, "pra0%d%cm\t%d\n", corv, h, m + 2);
                fprintf(fp, "pra0%d%cs\t%d\n", corv, h, m + 3);
            }
            corv++;
        } else if (type_is(board_type, BoardFamily::Wavx)) {
            for (int j = 1; j <= count; j++, ports++) {
                int m = k * 1024 + 4 * ports;
                char x = port_letter(j), X = upper(x);
                // Ports 1 to 26 pair the uppercase letter with minor m and the lowercase letter
                // with m+1. Ports 27 to 32 double the letter instead.
                if (j <= 26) {
                    fprintf(fp, "s%d%c\t%d\n", wavx, X, m);
                    fprintf(fp, "s%d%c\t%d\n", wavx, x, m + 1);
                    fprintf(fp, "prs%d%c\t%d\n", wavx, X, m + 2);
                    fprintf(fp, "prs%d%c\t%d\n", wavx, x, m + 3);
                } else {
                    fprintf(fp, "s%d%c%c\t%d\n", wavx, x, x, m + 1);
                    fprintf(fp, "s%d%c%c\t%d\n", wavx, X, X, m);
                    fprintf(fp, "prs%d%c%cm\t%d\n", wavx, x, x, m + 3);
                    fprintf(fp, "prs%d%c%cs\t%d\n", wavx, X, X, m + 2);
                }
            }
            wavx++;
        } else if (type_is(board_type, BoardFamily::Pczk)) {
            for (int j = 1; j <= count; j++, ports++) {
                int m = k * 1024 + 4 * ports;
                char x = port_letter(j), X = upper(x);
                fprintf(fp, "r%d%c\t%d\n", pczk, x, m + 1);
                fprintf(fp, "r%d%c\t%d\n", pczk, X, m);
                fprintf(fp, "prr%d%c\t%d\n", pczk, x, m + 3);
                fprintf(fp, "prr%d%c\t%d\n", pczk, X, m + 2);
            }
            pczk++;
        }
        // Only vexa boards have units behind them. On these boards, ports counts on from the ports
        // the board itself has already named.
        if (!is_vexa_type(board_type))
            continue;
        for (const NODE *u : units_of(b)) {
            int count = u->type == CONC_NODE ? u->c.nports : u->m.nports;
            char letter = unit_id(u);
            int &c = named[static_cast<unsigned char>(letter)];
            for (int num = c + 1; num <= c + count; num++, ports++) {
                int m = k * 1024 + 4 * ports;
                // Each unit port gets two terminal names and two printer names. The printer prefix
                // is the family's prname, or "pr" if it has none.
                fprintf(fp, "%c%02d%c %d\n", letter, num, 'm', m);
                fprintf(fp, "%c%02d%c %d\n", letter, num, 's', m + 1);
                fprintf(fp, "%s%c%02d%c %d\n", pr, letter, num, 'm', m + 2);
                fprintf(fp, "%s%c%02d%c %d\n", pr, letter, num, 's', m + 3);
            }
            c += count;
        }
    }
    return 0;
}
