// The tree: completeness checks, counts, and the editing operations the
// dialogue uses.
#include "config_test_util.h"

namespace {

// Makes a board of the given type and marks the type as set, so check_node accepts it, then
// appends it at the tail. The type is narrowed to int8_t.
NODE *board(int type)
{
    NODE *b = make_node(BOARD_NODE);
    b->b.brdtype = (int8_t)type;
    b->b.has_type = 1;
    append_node(b);
    return b;
}

NODE *conc(NODE *line, int ports, char id)
{
    // add_conc places the node and keeps the counters; only nports and id are set after that, and
    // their has_ flags stay clear.
    NODE *c = add_conc(line);
    c->c.nports = (int8_t)ports;
    c->c.id = id;
    return c;
}

NODE *module(NODE *parent, int ports, char id)
{
    // Works like conc: placement and counting come from add_module, and only nports and id are set
    // here.
    NODE *m = add_module(parent);
    m->m.nports = (int8_t)ports;
    m->m.id = id;
    return m;
}

TEST_F(ConfigTest, MakeNodeIsZeroApartFromItsKind)
{
    NODE *n = make_node(CONC_NODE);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->type, CONC_NODE);
    EXPECT_EQ(n->next, nullptr);
    EXPECT_EQ(n->c.connect, nullptr);
    // The flag sum is zero only when no has_ flag is set.
    EXPECT_EQ(n->c.has_type + n->c.has_speed + n->c.has_nports + n->c.has_id + n->c.has_connect, 0);
    append_node(n);
    EXPECT_EQ(first_node(), n);

    // save_string returns a heap copy, which the caller releases with free.
    char *s = save_string("Custom");
    EXPECT_STREQ(s, "Custom");
    free(s);
}

struct CheckCase {
    const char *name;
    void (*setup)(NODE *);
    int kind;
    const char *message;  // nullptr: complete
};

// The order of messages follows the order of the checks. An ISA board reports io before memory,
// and EISA needs memory only. A concentrator reports type, then speed, then nports, then id,
// giving only the first that is missing. conc_speed has id set, yet still reports speed.
const CheckCase check_cases[] = {
    {"board_no_type", [](NODE *) {}, BOARD_NODE, "board type not specified"},
    {"mc_board_needs_nothing", [](NODE *n) { n->b.brdtype = KZ_MC, n->b.has_type = 1; }, BOARD_NODE, nullptr},
    {"isa_io_first", [](NODE *n) { n->b.brdtype = KZ_ISA, n->b.has_type = 1; }, BOARD_NODE, "io port not specified"},
    {"isa_then_mem", [](NODE *n) { n->b.brdtype = GRID_ISA, n->b.has_type = 1, n->b.has_io = 1; }, BOARD_NODE,
        "memory address not specified"},
    {"eisa_mem_only", [](NODE *n) { n->b.brdtype = ZVM_EISA, n->b.has_type = 1; }, BOARD_NODE,
        "memory address not specified"},
    {"eisa_complete", [](NODE *n) { n->b.brdtype = VEXZ_EISA, n->b.has_type = 1, n->b.has_mem = 1; }, BOARD_NODE,
        nullptr},
    {"pci_complete", [](NODE *n) { n->b.brdtype = ZVM_PCI, n->b.has_type = 1; }, BOARD_NODE, nullptr},
    {"corvane_complete", [](NODE *n) { n->b.brdtype = 106, n->b.has_type = 1; }, BOARD_NODE, nullptr},
    {"line", [](NODE *) {}, LINE_NODE, "line speed not specified"},
    {"line_complete", [](NODE *n) { n->l.has_speed = 1; }, LINE_NODE, nullptr},
    {"conc_nothing_set", [](NODE *) {}, CONC_NODE, "concentrator type not specified"},
    {"conc_speed", [](NODE *n) { n->c.has_type = 1, n->c.has_id = 1; }, CONC_NODE,
        "concentrator line speed not specified"},
    {"conc_nports", [](NODE *n) { n->c.has_type = 1, n->c.has_speed = 1; }, CONC_NODE,
        "number of ports on concentrator not specified"},
    {"conc_id", [](NODE *n) { n->c.has_type = 1, n->c.has_speed = 1, n->c.has_nports = 1; }, CONC_NODE,
        "concentrator id letter not specified"},
    {"module_type", [](NODE *n) { n->m.has_nports = 1; }, MODULE_NODE, "EBI module type not specified"},
    {"module_nports", [](NODE *n) { n->m.has_type = 1; }, MODULE_NODE, "number of ports on EBI module not specified"},
    {"module_id", [](NODE *n) { n->m.has_type = 1, n->m.has_nports = 1; }, MODULE_NODE,
        "EBI module id letter not specified"},
    {"setting", [](NODE *) {}, TTYNAME_NODE, nullptr},
    {"number_setting", [](NODE *) {}, VPIXSIZE_NODE, nullptr},
};

class CheckNode : public ConfigTest, public ::testing::WithParamInterface<CheckCase> { };

TEST_P(CheckNode, Message)
{
    const CheckCase &c = GetParam();
    NODE *n = make_node(c.kind);
    c.setup(n);
    // Copying the node before the check lets the memcmp below show that check_node only reads it.
    NODE before = *n;
    EXPECT_EQ(check_node(n), c.message ? 1 : 0);
    if (c.message)
        EXPECT_EQ(only_message(), c.message);
    else
        EXPECT_TRUE(messages().empty());
    EXPECT_EQ(memcmp(&before, n, sizeof(NODE)), 0);  // never changes the node
    append_node(n);
}

// The lambda names each instance after its case, for example Cases/CheckNode.Message/isa_io_first.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckNode, ::testing::ValuesIn(check_cases), [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConfigTest, CountsOnAnEmptyTree)
{
    EXPECT_EQ(count_boards(), 0);
    EXPECT_EQ(count_ports(), 0);
    EXPECT_EQ(first_node(), nullptr);
    // An empty list has head_node as its tail, so appending works the same whether or not the list
    // holds nodes.
    EXPECT_EQ(tail_node(), &head_node);
    EXPECT_EQ(find_board(0), nullptr);
}

TEST_F(ConfigTest, CountPortsByFamily)
{
    NODE *wav = board(45);
    wav->b.nports = 8;
    NODE *kz = board(KZ_MC);
    // count_ports sums the wavx board's own 8, the K/Z board's concentrators (16 and 8) and its
    // module (4), and the Zvm board's modules (16, 8 and 4, which make 28).
    kz->b.nports = 99;  // vexa boards count through concentrators only
    NODE *l = add_line(kz);
    conc(l, 16, 'a');
    module(conc(l, 8, 'b'), 4, 'c');
    NODE *zvm = board(ZVM_PCI);
    module(zvm, 16, 'd');
    module(zvm, 8, 'e');
    module(zvm, 4, 'f');
    EXPECT_EQ(count_boards(), 3);
    EXPECT_EQ(count_ports(), 8 + 16 + 8 + 4 + 28);
    EXPECT_EQ(zvm->b.nmod[0], 3);
}

// A K/Z board with two lines, a Zvm board, a setting between them.
class TreeEdit : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        ASSERT_EQ(read_text("config_begin\n"
                            "board Nurv_VEX/Z_(MC)\n"
                            " line speed 74\n"
                            "  conc vex speed 74 nports 16 id a\n"
                            "   module ports nports 8 id b\n"
                            "   module modem nports 4 id c\n"
                            "  conc vex speed 74 nports 8 id d\n"
                            " line speed 74\n"
                            "  conc vex speed 74 nports 16 id e\n"
                            "board Nurv_Zvm_(MC)\n"
                            " module ports nports 16 id f\n"
                            "ttyname tty\n"
                            "config_end\n"),
            0);
        // find_board counts boards from 0 in list order.
        vex = find_board(0);
        zvm = find_board(1);
    }
    NODE *vex = nullptr;
    NODE *zvm = nullptr;
};

TEST_F(TreeEdit, FindingMembers)
{
    EXPECT_EQ(board_index(zvm), 1);
    // A node that is not a board gives -1.
    EXPECT_EQ(board_index(first_of_kind(CONC_NODE)), -1);
    EXPECT_EQ(find_board(2), nullptr);
    // count_children counts through nested levels: the three concentrators sit under two different
    // lines.
    EXPECT_EQ(count_children(vex, LINE_NODE), 2);
    EXPECT_EQ(count_children(vex, CONC_NODE), 3);
    EXPECT_EQ(count_children(vex, MODULE_NODE), 2);
    NODE *l1 = board_line(vex, 0), *l2 = board_line(vex, 1);
    EXPECT_EQ(board_line(vex, 2), nullptr);
    EXPECT_EQ(count_children(l1, CONC_NODE), 2);
    EXPECT_EQ(line_conc(l2, 0)->c.id, 'e');
    EXPECT_EQ(line_conc(l2, 1), nullptr);
    NODE *a = line_conc(l1, 0);
    EXPECT_EQ(conc_module(a, 1)->m.id, 'c');
    EXPECT_EQ(conc_module(line_conc(l1, 1), 0), nullptr);
    EXPECT_EQ(board_module(zvm, 0)->m.id, 'f');
    EXPECT_EQ(count_children(zvm, MODULE_NODE), 1);

    NODE *c = conc_module(a, 1);
    EXPECT_EQ(owner_of(c, CONC_NODE), a);
    EXPECT_EQ(owner_of(c, LINE_NODE), l1);
    EXPECT_EQ(owner_of(c, BOARD_NODE), vex);
    // owner_of stops at the board, so a module straight under a Zvm board has no concentrator
    // owner.
    EXPECT_EQ(owner_of(board_module(zvm, 0), CONC_NODE), nullptr);  // not across a board
    EXPECT_EQ(owner_of(board_module(zvm, 0), BOARD_NODE), zvm);
    EXPECT_EQ(group_last(l1), line_conc(l1, 1));
    EXPECT_EQ(group_last(vex), line_conc(l2, 0));
    EXPECT_EQ(group_last(zvm), board_module(zvm, 0));  // the setting is nobody's

    EXPECT_EQ(next_of_kind(vex, BOARD_NODE), zvm);
    EXPECT_EQ(next_of_kind(zvm, BOARD_NODE), nullptr);
    EXPECT_EQ(prev_of_kind(zvm, LINE_NODE), l2);
    EXPECT_EQ(prev_of_kind(vex, LINE_NODE), nullptr);
    EXPECT_EQ(prev_node(vex), &head_node);
    EXPECT_EQ(prev_node(l1), vex);
    // The ttyname setting is the last node in the list.
    EXPECT_EQ(first_of_kind(TTYNAME_NODE), tail_node());
}

// Letters of the nodes a range yields, in order.
template <class R>
std::string ids(const R &range)
{
    std::string out;
    for (const NODE *n : range)
        out += n->type == LINE_NODE ? 'L' : n->type == BOARD_NODE ? 'B' : unit_id(n);
    return out;
}

TEST_F(TreeEdit, RangesKeepToTheirGroup)
{
    NODE *l1 = board_line(vex, 0), *l2 = board_line(vex, 1);
    NODE *a = line_conc(l1, 0);
    // A setting inside the first board's group is nobody's and ends nothing.
    NODE *pos = group_last(l1);
    NODE *setting = make_node(ALTPIN_NODE);
    insert_after(pos, setting);

    // members_of lists lines and units, but neither the board itself nor the setting. The const
    // cast picks the const overload of concs_of.
    struct {
        const char *what;
        std::string got, want;
    } cases[] = {
        {"boards", ids(boards()), "BB"},
        {"const boards", ids(const_boards()), "BB"},
        {"all units", ids(all_units()), "abcdef"},
        {"units of a board", ids(units_of(vex)), "abcde"},
        {"units of a line", ids(units_of(l1)), "abcd"},
        {"units of a concentrator", ids(units_of(a)), "bc"},
        {"units of the last line", ids(units_of(l2)), "e"},
        {"units of a Zvm board", ids(units_of(zvm)), "f"},
        {"concentrators of a line", ids(concs_of(l1)), "ad"},
        {"concentrators of a board", ids(concs_of(static_cast<const NODE *>(vex))), "ade"},
        {"lines of a board", ids(lines_of(vex)), "LL"},
        {"lines of a Zvm board", ids(lines_of(zvm)), ""},
        {"members of a board", ids(members_of(vex)), "LabcdLe"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(last_board(), zvm);
    EXPECT_TRUE(units_of(line_conc(l1, 1)).empty());
    // free_tree empties the list, after which boards is empty and last_board is nullptr.
    free_tree();
    EXPECT_TRUE(boards().empty());
    EXPECT_EQ(last_board(), nullptr);
}

TEST_F(TreeEdit, TypedAddersSetValueAndFlagTogether)
{
    // Going by the written text below, LineSpec gives cable and speed, and ConcSpec gives type,
    // connect, speed, nports and id.
    NODE *l = add_line(vex, LineSpec{"4W/Direct", 69});
    NODE *c = add_conc(l, ConcSpec{T_KZ, "4W/Direct", 2, 8, 'g'});
    NODE *m = add_module(c, ModuleSpec{T_MODEM, 4});
    NODE *z = add_module(zvm, ModuleSpec{T_PORTS, 16, 'h'});
    // check_node passing shows that each adder set the has_ flags together with the values.
    for (NODE *n : {l, c, z})
        EXPECT_EQ(check_node(n), 0);
    EXPECT_FALSE(unit_has_id(m));  // no letter given, none set
    // The new line is the board's third, yet it counts in nconc[1], so e and g make 2.
    EXPECT_EQ(vex->b.nconc[1], 2);
    EXPECT_EQ(vex->b.nmod[1], 1);
    EXPECT_EQ(zvm->b.nmod[0], 2);
    std::string out = write_text();
    EXPECT_NE(out.find("\tline 2\n\t\tcable 4W/Direct\n\t\tspeed 69\n"
                       "\t\tconc kz\n\t\t\tconnect 4W/Direct\n\t\t\tspeed 2\n\t\t\tnports 8\n\t\t\tid g\n"
                       "\t\t\tmodule modem\n\t\t\t\tnports 4\n"
                       "board\tNurv_Zvm_(MC)\n"),
        std::string::npos)
        << out;

    set_board_type(zvm, ZVM_ISA);
    set_board_io(zvm, "0x324");
    // The text is read as hex: "0x000D0000" becomes 0xd0000. An ISA board with both io and memory
    // set passes check_node.
    set_board_mem(zvm, "0x000D0000");
    EXPECT_EQ(zvm->b.ioport, 0x324);
    EXPECT_EQ(zvm->b.memaddr, 0xd0000u);
    EXPECT_EQ(check_node(zvm), 0);
    set_board_method(vex, "Custom");
    EXPECT_TRUE(vex->b.has_method);
    // nullptr clears both the text and has_method.
    set_board_method(vex, nullptr);
    EXPECT_FALSE(vex->b.has_method);
    EXPECT_EQ(vex->b.method, nullptr);
}

TEST_F(TreeEdit, AddingKeepsCountersAndOrder)
{
    NODE *l1 = board_line(vex, 0);
    NODE *c = add_conc(l1);  // goes before line 2, after the last member of line 1
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(line_conc(l1, 2), c);
    EXPECT_EQ(c->next, board_line(vex, 1));
    EXPECT_EQ(vex->b.nconc[0], 3);
    EXPECT_EQ(vex->b.nconc[1], 1);
    add_module(c);
    EXPECT_EQ(vex->b.nmod[0], 3);
    add_module(line_conc(board_line(vex, 1), 0));
    EXPECT_EQ(vex->b.nmod[1], 1);
    NODE *m = add_module(zvm);
    // The new module goes after Zvm's last module, before the setting.
    EXPECT_EQ(m->next->type, TTYNAME_NODE);
    EXPECT_EQ(zvm->b.nmod[0], 2);
    NODE *l3 = add_line(vex);  // a third line counts as line 2
    add_conc(l3);
    EXPECT_EQ(vex->b.nconc[1], 2);
    // The third line and its concentrator sit before the Zvm board.
    EXPECT_EQ(l3->next->next, zvm);
}

TEST_F(TreeEdit, RemovingAConcentratorTakesItsModules)
{
    NODE *a = line_conc(board_line(vex, 0), 0);
    // Removing a also removes modules b and c: nconc[0] goes from 2 to 1 and nmod[0] from 2 to 0.
    // The ports left are d 8, e 16 and f 16.
    EXPECT_EQ(remove_subtree(a), 0);
    EXPECT_EQ(vex->b.nconc[0], 1);
    EXPECT_EQ(vex->b.nmod[0], 0);
    EXPECT_EQ(count_children(vex, MODULE_NODE), 0);
    EXPECT_EQ(line_conc(board_line(vex, 0), 0)->c.id, 'd');
    EXPECT_EQ(count_ports(), 8 + 16 + 16);
}

TEST_F(TreeEdit, RemovingABoardKeepsSettings)
{
    // a setting in the middle of a board's group stays behind
    NODE *s = make_node(MAJOR_NODE);
    insert_after(board_line(vex, 1), s);
    EXPECT_EQ(remove_subtree(vex), 0);
    EXPECT_EQ(count_boards(), 1);
    EXPECT_EQ(first_node(), s);
    EXPECT_EQ(s->next, zvm);
    EXPECT_EQ(first_of_kind(CONC_NODE), nullptr);
    EXPECT_EQ(first_of_kind(MODULE_NODE), board_module(zvm, 0));
    EXPECT_EQ(remove_subtree(zvm), 0);
    EXPECT_EQ(count_boards(), 0);
    EXPECT_EQ(first_node(), s);
    EXPECT_EQ(s->next->type, TTYNAME_NODE);
}

TEST_F(TreeEdit, RemovingSingleNodes)
{
    NODE *b = board_module(zvm, 0);
    EXPECT_EQ(remove_node(b), 0);
    EXPECT_EQ(zvm->b.nmod[0], 0);
    // head_node and a node that is not in the list both give -1; the loose node stays the caller's
    // to free.
    EXPECT_EQ(remove_node(&head_node), -1);
    NODE *loose = make_node(LINE_NODE);
    EXPECT_EQ(remove_node(loose), -1);
    EXPECT_EQ(remove_subtree(loose), -1);
    free(loose);
    NODE *l2 = board_line(vex, 1);
    EXPECT_EQ(remove_node(l2), 0);  // its concentrator now counts on line 1
    EXPECT_EQ(vex->b.nconc[0], 3);
    EXPECT_EQ(vex->b.nconc[1], 0);
}

TEST_F(TreeEdit, SetText)
{
    // set_text replaces any earlier string, and nullptr leaves the field empty; each call returns
    // 0.
    EXPECT_EQ(set_text(&vex->b.method, "Basic"), 0);
    EXPECT_STREQ(vex->b.method, "Basic");
    EXPECT_EQ(set_text(&vex->b.method, "Custom"), 0);
    EXPECT_STREQ(vex->b.method, "Custom");
    EXPECT_EQ(set_text(&vex->b.method, nullptr), 0);
    EXPECT_EQ(vex->b.method, nullptr);
}

}  // namespace
