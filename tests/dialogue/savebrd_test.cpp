// Storing the board screen into the tree: type changes, adding and removing
// boards, automatic letters.
#include <cstring>

#include "tree_fixture.h"

namespace {

// Builds one board page for SaveBrdConf with count 1. The fields are the adapter type, I/O,
// memory, method and module count text, in that order.
BoardScreenValues one_page(
    const char *type, const char *io, const char *mem, const char *method = "Custom", const char *modules = "")
{
    BoardScreenValues v;
    v.count = 1;
    v.pages.push_back({type, io, mem, method, modules});
    return v;
}

// A Zvm board with no lines: a 16-port ports module e and an 8-port modem module f.
const char ZVM_ISA_BOARD[] = "board Nurv_Zvm_(ISA) io 0x324 mem 0x000D8000 method Custom status Yes\n"
                             "module ports nports 16 id e\nmodule modem nports 8 id f\n";
// A PCI board with I/O 0x0 and two lines, each with a 16-port vex concentrator at speed 74, IDs a
// and b.
const char VEX_PCI_BOARD[] = "board Nurv_VEX/Z_(PCI) io 0x0 mem 0x000000000 method Basic status No\n"
                             "line cable 8W/Direct speed 74\n conc vex connect 8W/Direct speed 74 nports 16 id a\n"
                             "line cable 8W/Direct speed 74\n conc vex connect 8W/Direct speed 74 nports 16 id b\n";
// The EISA board has no io field; the MicroChannel board below has neither io nor mem.
const char KZ_EISA_BOARD[] = "board Nurv_K/Z_(EISA) mem 0xF3000000 method Basic status No\n"
                             "line cable 8W/Direct speed 14\n conc kz connect 8W/Direct speed 14 nports 16 id a\n";
const char KZ_MC_BOARD[] = "board Nurv_K/Z_(MC) method Basic status No\n"
                           "line cable 8W/Direct speed 14\n conc kz connect 8W/Direct speed 14 nports 16 id a\n";

// One case: the board text before the save, the screen saved over it, and the type code and
// address strings expected afterwards.
struct TypeChange {
    const char *name;
    std::string board;  // the board before
    BoardScreenValues screen;
    int type;
    const char *io, *mem;
};

class SaveTypeChange : public TreeTest, public ::testing::WithParamInterface<TypeChange> { };

// After the save, the numeric fields must agree with their strings read by strtoul with base 0;
// the I/O port is compared as int16_t. Writing and rereading must still give one board.
TEST_P(SaveTypeChange, AddressesFollowOldAndNewType)
{
    const TypeChange &c = GetParam();
    read(with_settings(c.board));
    SaveBrdConf(c.screen);
    NODE *b = find_board(0);
    EXPECT_EQ(b->b.brdtype, c.type);
    EXPECT_STREQ(b->b.iostr, c.io);
    EXPECT_EQ(b->b.ioport, static_cast<int16_t>(strtoul(c.io, nullptr, 0)));
    EXPECT_STREQ(b->b.memstr, c.mem);
    EXPECT_EQ(b->b.memaddr, strtoul(c.mem, nullptr, 0));
    // Whatever the change, the file reads back.
    std::string out = written();
    free_tree();
    read(out);
    EXPECT_EQ(count_boards(), 1);
}

// The cases pin down the address rules. EISA gets I/O 0x000 and Zvm gets 0x324, whatever the
// screen says. MicroChannel gets memory 0x000000000. An ISA target keeps the screen I/O only when
// coming from another non-Zvm ISA type; otherwise it gets 0x328. An empty screen memory from
// MicroChannel becomes 0x000D00000, while pci_to_eisa keeps 0x000000000. The last lambda names
// each case after its name field.
INSTANTIATE_TEST_SUITE_P(Types, SaveTypeChange,
    ::testing::Values(TypeChange{"isa_to_eisa", kz_isa("0x108", "ab"),
                          one_page("Nurv_K/Z_(EISA)", "0x108", "0x000C8000"), KZ_EISA, "0x000", "0x000C8000"},
        TypeChange{"isa_to_mc", kz_isa("0x108", "ab"), one_page("Nurv_K/Z_(MC)", "0x108", "0x000C8000"), KZ_MC, "0x000",
            "0x000000000"},
        TypeChange{"isa_keeps_screen", kz_isa("0x108", "ab"), one_page("Nurv_VEX/Z_(ISA)", "0x228", "0x000E0000"),
            VEXZ_ISA, "0x228", "0x000E0000"},
        TypeChange{"isa_to_zvm_isa", kz_isa("0x108", "ab"), one_page("Nurv_Zvm_(ISA)", "0x108", "0x000E0000"), ZVM_ISA,
            "0x324", "0x000E0000"},
        TypeChange{"zvm_isa_to_kz_isa", ZVM_ISA_BOARD, one_page("Nurv_K/Z_(ISA)", "0x324", "0x000D8000"), KZ_ISA,
            "0x328", "0x000D8000"},
        TypeChange{
            "eisa_to_isa", KZ_EISA_BOARD, one_page("Nurv_K/Z_(ISA)", "", "0x000F8000"), KZ_ISA, "0x328", "0x000F8000"},
        TypeChange{"eisa_to_zvm_pci", KZ_EISA_BOARD, one_page("Nurv_Zvm_(PCI)", "", "0x000F8000"), ZVM_PCI, "0x324",
            "0x000000000"},
        TypeChange{"mc_to_eisa", KZ_MC_BOARD, one_page("Nurv_K/Z_(EISA)", "", ""), KZ_EISA, "0x000", "0x000D00000"},
        TypeChange{"mc_to_zvm_isa", KZ_MC_BOARD, one_page("Nurv_Zvm_(ISA)", "", ""), ZVM_ISA, "0x324", "0x000D00000"},
        TypeChange{
            "pci_same_type", VEX_PCI_BOARD, one_page("Nurv_VEX/Z_(PCI)", "", ""), VEXZ_PCI, "0x0", "0x000000000"},
        TypeChange{"pci_to_isa", VEX_PCI_BOARD, one_page("Nurv_VEX/Z_(ISA)", "", ""), VEXZ_ISA, "0x328", "0x000D00000"},
        TypeChange{
            "pci_to_eisa", VEX_PCI_BOARD, one_page("Nurv_VEX/Z_(EISA)", "", ""), VEXZ_EISA, "0x000", "0x000000000"}),
    [](const ::testing::TestParamInfo<TypeChange> &i) { return std::string(i.param.name); });

// Zvm to K/Z replaces the modules with two lines, each holding one kz concentrator at speed 14. It
// also forces method Basic and status No. Module letters e and f are dropped and the concentrators
// get a and b.
TEST_F(TreeTest, ZvmToKzAndBackRebuildsTheUnits)
{
    read(with_settings(ZVM_ISA_BOARD));
    SaveBrdConf(one_page("Nurv_K/Z_(ISA)", "0x324", "0x000D8000"));
    NODE *b = find_board(0);
    EXPECT_STREQ(b->b.method, "Basic");
    EXPECT_STREQ(b->b.status, "No");
    EXPECT_EQ(b->b.nconc[0], 1);
    EXPECT_EQ(b->b.nconc[1], 1);
    EXPECT_EQ(b->b.nmod[0], 0);
    for (int l = 0; l < 2; l++) {
        NODE *line = board_line(b, l);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->l.speed, 14);
        NODE *c = line_conc(line, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->c.conctype, T_KZ);
        EXPECT_EQ(c->c.nports, 16);
        EXPECT_EQ(c->c.speed, 14);
        EXPECT_STREQ(c->c.connect, "8W/Direct");
    }
    EXPECT_EQ(letters(), "ab");  // e and f went with the modules
    EXPECT_EQ(count_children(b, MODULE_NODE), 0);

    // Going back to Zvm (ISA) removes lines and concentrators and adds one 16-port ports module
    // with ID a. The method is dropped, and I/O becomes 0x324 although the screen says 0x328.
    SaveBrdConf(one_page("Nurv_Zvm_(ISA)", "0x328", "0x000D8000", "Basic "));
    EXPECT_EQ(count_children(b, LINE_NODE), 0);
    EXPECT_EQ(count_children(b, CONC_NODE), 0);
    ASSERT_EQ(count_children(b, MODULE_NODE), 1);
    NODE *m = board_module(b, 0);
    EXPECT_EQ(m->m.modtype, T_PORTS);
    EXPECT_EQ(m->m.nports, 16);
    EXPECT_EQ(m->m.id, 'a');
    EXPECT_EQ(b->b.nmod[0], 1);
    EXPECT_FALSE(b->b.has_method);
    EXPECT_STREQ(b->b.iostr, "0x324");
}

// The trailing space in "Basic " is trimmed. VEX/Z lines and concentrators take speed 74 and type
// T_VEX. Gridlet turns them back to 14 and T_KZ, and the IDs stay.
TEST_F(TreeTest, KzAndVexRetypeLinesAndConcentrators)
{
    read(with_settings(kz_isa("0x108", "ab")));
    SaveBrdConf(one_page("Nurv_VEX/Z_(ISA)", "0x108", "0x000D0000", "Basic "));
    NODE *b = find_board(0);
    EXPECT_STREQ(b->b.method, "Basic");
    for (int l = 0; l < 2; l++) {
        EXPECT_EQ(board_line(b, l)->l.speed, 74);
        NODE *c = line_conc(board_line(b, l), 0);
        EXPECT_EQ(c->c.conctype, T_VEX);
        EXPECT_EQ(c->c.speed, 74);
    }
    SaveBrdConf(one_page("Nurv_Gridlet_(ISA)", "0x108", "0x000D0000"));
    for (int l = 0; l < 2; l++) {
        EXPECT_EQ(board_line(b, l)->l.speed, 14);
        NODE *c = line_conc(board_line(b, l), 0);
        EXPECT_EQ(c->c.conctype, T_KZ);
        EXPECT_EQ(c->c.speed, 14);
    }
    EXPECT_EQ(letters(), "ab");
}

// Growing from two modules to three keeps e and f (f still a modem) and gives the new module g,
// the next pool letter after f. Shrinking to one keeps only e.
TEST_F(TreeTest, ZvmModuleCountKeepsLettersAndContinuesThePool)
{
    read(with_settings(ZVM_ISA_BOARD));
    SaveBrdConf(one_page("Nurv_Zvm_(ISA)", "0x324", "0x000D8000", "", "3"));
    NODE *b = find_board(0);
    EXPECT_EQ(b->b.nmod[0], 3);
    EXPECT_EQ(letters(), "efg");
    EXPECT_EQ(board_module(b, 1)->m.modtype, T_MODEM);
    SaveBrdConf(one_page("Nurv_Zvm_(ISA)", "0x324", "0x000D8000", "", "1"));
    EXPECT_EQ(b->b.nmod[0], 1);
    EXPECT_EQ(letters(), "e");
}

// Type 41 has no name, so the first page's text matches no type. That board keeps its type and
// ports, while the second page is still saved.
TEST_F(TreeTest, UnknownTypeTextLeavesTheBoardAlone)
{
    read(with_settings("board Nurv_4k nports 4\n" + kz_isa("0x108", "ab")));
    BoardScreenValues v;
    v.count = 2;
    v.pages = {{"Nurv_4k", "", "", "", ""}, {"Nurv_K/Z_(ISA)", "0x118", "0x000D0000", "Custom", ""}};
    SaveBrdConf(v);
    EXPECT_EQ(find_board(0)->b.brdtype, 41);
    EXPECT_EQ(find_board(0)->b.nports, 4);
    EXPECT_STREQ(find_board(1)->b.iostr, "0x118");
    EXPECT_EQ(run.board_count, 2);
}

// Add_Nodes returns how many boards it added. The new boards take I/O 0x118 and 0x208, avoiding
// the taken 0x108 and 0x128, and get K/Z (ISA) Basic defaults with one concentrator per line.
TEST_F(TreeTest, AddBoardsTakesFreeAddressesAndGoesBeforeTheSettings)
{
    read(with_settings(kz_isa("0x108", "ab") + kz_isa("0x128", "cd")));
    EXPECT_EQ(Add_Nodes(2), 2);
    EXPECT_EQ(count_boards(), 4);
    EXPECT_EQ(run.board_count, 4);
    EXPECT_STREQ(find_board(2)->b.iostr, "0x118");
    EXPECT_STREQ(find_board(3)->b.iostr, "0x208");
    NODE *nb = find_board(2);
    EXPECT_EQ(nb->b.brdtype, KZ_ISA);
    EXPECT_STREQ(nb->b.memstr, "0x000D0000");
    EXPECT_STREQ(nb->b.method, "Basic");
    EXPECT_STREQ(nb->b.status, "No");
    EXPECT_EQ(nb->b.nconc[0], 1);
    EXPECT_EQ(nb->b.nconc[1], 1);
    // Every board comes before the settings.
    bool setting_seen = false;
    for (NODE *n = first_node(); n; n = n->next) {
        if (is_setting_kind(n->type))
            setting_seen = true;
        else
            EXPECT_FALSE(setting_seen) << "node kind " << n->type << " after a setting";
    }
    // Manual IDs: each added board from the first pool letter by itself.
    EXPECT_EQ(letters(), "abcd----");
    AssignIdsBoard(2);
    AssignIdsBoard(3);
    EXPECT_EQ(letters(), "abcdabab");
    // The written file reads back.
    std::string out = written();
    free_tree();
    read(out);
    EXPECT_EQ(count_boards(), 4);
}

// An added Zvm board gets I/O 0x104 and one module. Its ID is a because e and f are taken.
TEST_F(TreeTest, AddBoardsOfZvmAndMicroChannelTypes)
{
    read(with_settings(ZVM_ISA_BOARD));
    Add_Nodes(1);
    NODE *nb = find_board(1);
    EXPECT_EQ(nb->b.brdtype, ZVM_ISA);
    EXPECT_STREQ(nb->b.iostr, "0x104");
    EXPECT_FALSE(nb->b.has_method);
    ASSERT_EQ(count_children(nb, MODULE_NODE), 1);
    EXPECT_EQ(board_module(nb, 0)->m.id, 'a');  // e and f are taken, a is free
    EXPECT_EQ(nb->b.nmod[0], 1);

    free_tree();
    read(with_settings(KZ_MC_BOARD));
    Add_Nodes(1);
    nb = find_board(1);
    EXPECT_STREQ(nb->b.iostr, "0x000");
    // An added board beside a MicroChannel board gets memory with eight zeros, unlike the nine of
    // a type change.
    EXPECT_STREQ(nb->b.memstr, "0x00000000");
}

// With no setting nodes, the new board and its lines go directly behind the last board; its next
// node is a line.
TEST_F(TreeTest, AddBoardsWithoutTtyNameAppendsBehindTheLastBoard)
{
    read("config_begin\n" + kz_isa("0x108", "ab") + "config_end\n");
    EXPECT_EQ(Add_Nodes(1), 1);
    EXPECT_EQ(count_boards(), 2);
    EXPECT_EQ(find_board(1)->next->type, LINE_NODE);
}

TEST_F(TreeTest, RemoveBoardsKeepsSettingsAndCounts)
{
    read(with_settings(kz_isa("0x108", "ab") + ZVM_ISA_BOARD + kz_isa("0x118", "cd")));
    // Only the first board remains: the count is 1, the letters are its a and b, and the setting
    // nodes survive.
    RemoveBoards(1);
    EXPECT_EQ(count_boards(), 1);
    EXPECT_EQ(run.board_count, 1);
    EXPECT_EQ(letters(), "ab");
    EXPECT_NE(first_of_kind(TTYNAME_NODE), nullptr);
    EXPECT_NE(first_of_kind(ALTPIN_NODE), nullptr);
}

// The first board's status is set to "No" by hand, so one board counts as unconfigured until
// MarkConfigured(0). SetDimSetting marks every board, here two. "No " is stored trimmed as "No".
TEST_F(TreeTest, StatusAndDim)
{
    read(with_settings(kz_isa("0x108", "ab") + ZVM_ISA_BOARD));
    find_board(0)->b.status[0] = 'N';
    set_text(&find_board(0)->b.status, "No");
    EXPECT_EQ(UnconfiguredCount(), 1);
    MarkConfigured(0);
    EXPECT_EQ(UnconfiguredCount(), 0);
    EXPECT_EQ(DimCount(), 0);
    SetDimSetting("Yes");
    EXPECT_EQ(DimCount(), 2);
    SetDimSetting("No ");
    EXPECT_STREQ(find_board(1)->b.dimmod, "No");
    EXPECT_EQ(DimCount(), 0);
}

// With pool xyz, AssignIdsAll walks the six units in tree order and wraps after z.
// AssignIdsBoard(2) restarts from x for the third board only, giving x and y.
TEST_F(TreeTest, AutomaticIdsWalkThePoolAndWrap)
{
    set_letter_pool("xyz");
    read(with_settings(kz_isa("0x108", "ab") + ZVM_ISA_BOARD + kz_isa("0x118", "cd")));
    AssignIdsAll();
    EXPECT_EQ(letters(), "xyzxyz");
    AssignIdsBoard(2);
    EXPECT_EQ(letters(), "xyzxxy");
}

TEST_F(TreeTest, TypeNames)
{
    // Trailing spaces after the name still match. Unknown names and the empty string give 0. Every
    // type from KZ_ISA to GRID_MC round-trips through its name.
    EXPECT_EQ(board_type_code("Nurv_K/Z_(ISA)         "), KZ_ISA);
    EXPECT_EQ(board_type_code("Nurv_Gridlet_(EISA)"), GRID_EISA);
    EXPECT_EQ(board_type_code("Nurv_4k"), 0);
    EXPECT_EQ(board_type_code(""), 0);
    for (int t = KZ_ISA; t <= GRID_MC; t++)
        EXPECT_EQ(board_type_code(board_type_name(t)), t);
    EXPECT_EQ(board_type_name(41), nullptr);
}

// A stored address is compared by value with the list and returned in the list's spelling.
// Unlisted or non-numeric text comes back unchanged, and null or empty gives "".
TEST(AddressAsListed, StoredSpellingsMeetTheList)
{
    const char *const list[] = {"0x000D0000", "0x000D8000", "0xF3000000", nullptr};
    EXPECT_EQ(address_as_listed("0xd0000", list), "0x000D0000");
    EXPECT_EQ(address_as_listed("0xf3000000", list), "0xF3000000");
    EXPECT_EQ(address_as_listed("0xd4000", list), "0xd4000");    // not offered: kept as stored
    EXPECT_EQ(address_as_listed("0xd0000x", list), "0xd0000x");  // not a number: kept
    EXPECT_EQ(address_as_listed("", list), "");
    EXPECT_EQ(address_as_listed(nullptr, list), "");
}

}  // namespace
