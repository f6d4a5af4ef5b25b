// Reads files of the platform image with the programs' own readers:
//   conf_check conf FILE        parse a family file, print each board and the
//                               file as the writer lays it out
//   conf_check siz FILE NAME... print the sizing values
#include <cstdio>
#include <cstring>
#include <optional>

#include "config/vexa.h"

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "conf") == 0) {
        FILE *fp = std::fopen(argv[2], "r");
        if (!fp) {
            std::perror(argv[2]);
            return 1;
        }
        if (read_config(fp) != 0)
            return 2;
        std::fclose(fp);
        std::printf("boards %d ports %d\n", count_boards(), count_ports());
        for (NODE *n = head_node.next; n; n = n->next)
            if (n->type == BOARD_NODE)
                std::printf("type %d io %s mem %s nports %d\n", n->b.brdtype, n->b.has_io ? n->b.iostr : "-",
                    n->b.has_mem ? n->b.memstr : "-", n->b.nports);
        std::printf("--\n");
        write_config(stdout, "", "");
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "siz") == 0) {
        for (int i = 3; i < argc; i++) {
            std::optional<int> v = read_siz_value(argv[2], argv[i]);
            if (!v)
                return 1;
            std::printf("%s %d\n", argv[i], *v);
        }
        return 0;
    }
    std::fprintf(stderr, "usage: conf_check conf FILE | siz FILE NAME...\n");
    return 2;
}
