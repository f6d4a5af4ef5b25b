// Storing the line, concentrator and module screens into the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_test_util.h"
#include "vexainst/dialogue.h"
#include "vexainst/lines/lines.h"
#include "vexainst/runstate.h"

using namespace lines;

namespace {
// Letter pool handed to set_letter_pool. It has no 'p', which is why step_letter('o') yields 'q'
// in StoreLettersInTreeOrder, and after its last letter 'z' it wraps back to 'a'.
const char POOL[] = "abcdefghijklmnoqrstuvwxyz";

// Builds one concentrator block nested two tabs deep under a line, with any module blocks in mods
// appended after its id so they nest beneath it. For example, conc("kz", "8W/Direct", 14, 16, 'b')
// gives the conc, connect, speed 14, nports 16 and id b lines.
std::string conc(const char *type, const char *connect, int speed, int ports, char id, const std::string &mods = "")
{
    return std::string("\t\tconc ") + type + "\n\t\t\tconnect " + connect + "\n\t\t\tspeed " + std::to_string(speed) +
        "\n\t\t\tnports " + std::to_string(ports) + "\n\t\t\tid " + id + "\n" + mods;
}

// Module block one tab deeper than the concentrator fields, holding only a port count and an id.
std::string module(const char *type, int ports, char id)
{
    return std::string("\t\t\tmodule ") + type + "\n\t\t\t\tnports " + std::to_string(ports) + "\n\t\t\t\tid " + id +
        "\n";
}

// Line block whose concentrator blocks follow its cable and speed; pass an empty string for a line
// with none.
std::string line(int n, const char *cable, int speed, const std::string &concs)
{
    return "\tline " + std::to_string(n) + "\n\t\tcable " + cable + "\n\t\tspeed " + std::to_string(speed) + "\n" +
        concs;
}

// Board header with fixed io, mem, method and status lines, followed by the given line blocks.
std::string board(const char *type, const std::string &body)
{
    return std::string("board\t") + type + "\n\tio 0x108\n\tmem 0x000D0000\n\tmethod Custom\n\tstatus No\n" + body;
}

// Wraps the boards in config_begin/config_end together with the trailing ttyname, cuname, prname,
// major and altpin fields.
std::string config(const std::string &boards)
{
    return "config_begin\n" + boards + "ttyname tty\ncuname cu\nprname pr\nmajor 0\naltpin 0\nconfig_end\n";
}

// Each test starts from an empty global tree with the parse-error sink, bus test, letter pool and
// letter-notice hook installed. TearDown removes them again, so no test sees another's tree or
// hooks.
class Saves : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tree is global, so it is emptied at the start of each test as well as in TearDown.
        free_tree();
        set_bus_test(bus_at);
        set_parse_error_sink(capture_message);
        set_letter_pool(POOL);
        // Manual letters by default, so ids written in the config are kept;
        // KzCustomAutomaticLettersAreNextFree turns this on to see them renumbered from the pool's
        // start.
        run.auto_ids = false;
        // notices records, in order, each letter reported through the notice hook; tests that
        // expect no report check that it stays empty.
        notices.clear();
        set_letter_notice([this](char c) { notices.push_back(c); });
    }
    void TearDown() override
    {
        // The hook's lambda captures this, so it is removed before the fixture goes away and
        // before the tree is freed.
        set_letter_notice(nullptr);
        free_tree();
        set_parse_error_sink(nullptr);
        set_bus_test(nullptr);
    }
    // Fails the test when read_text rejects the text, printing write_text() so the parsed tree can
    // be seen. Being an ASSERT in a void helper, it returns only from load.
    void load(const std::string &boards) { ASSERT_EQ(read_text(config(boards)), 0) << write_text(); }

    // One text per unit of the board: "c<line>:<type>/<ports>/<speed>/<id>" or
    // "m:<type>/<ports>/<id>", and "L:<cable>/<speed>" per line.
    static std::vector<std::string> shape(int ordinal)
    {
        std::vector<std::string> out;
        NODE *b = find_board(ordinal);
        // Walks the nodes after the board's node up to the next board, so a missing board gives an
        // empty list and nodes of other kinds are skipped. A concentrator prints as
        // c:type/ports/speed/connect/id, with any type other than T_VEX reading as kz and any
        // module type other than T_MODEM as ports. '-' marks a missing cable or connect and '?' a
        // missing id.
        for (NODE *n = b ? b->next : nullptr; n && n->type != BOARD_NODE; n = n->next) {
            // If a cable or connect text is long, snprintf truncates the entry to 80 bytes instead
            // of overrunning.
            char buf[80];
            if (n->type == LINE_NODE)
                snprintf(buf, sizeof buf, "L:%s/%d", n->l.cable ? n->l.cable : "-", n->l.speed);
            else if (n->type == CONC_NODE)
                snprintf(buf, sizeof buf, "c:%s/%d/%d/%s/%c", n->c.conctype == T_VEX ? "vex" : "kz", n->c.nports,
                    n->c.speed, n->c.connect ? n->c.connect : "-", n->c.has_id ? n->c.id : '?');
            else if (n->type == MODULE_NODE)
                snprintf(buf, sizeof buf, "m:%s/%d/%c", n->m.modtype == T_MODEM ? "modem" : "ports", n->m.nports,
                    n->m.has_id ? n->m.id : '?');
            else
                continue;
            out.push_back(buf);
        }
        return out;
    }
    std::vector<char> notices;
};

using V = std::vector<std::string>;

TEST_F(Saves, BasicLowersAndRaisesCounts)
{
    load(board("Nurv_VEX/Z_(ISA)",
        line(0, "8W/RS232Modem", 40,
            conc("vex", "8W/RS232Modem", 7, 16, 'a', module("ports", 16, 'b')) +
                conc("kz", "8W/RS232Modem", 7, 8, 'c', module("modem", 8, 'd')) +
                conc("vex", "8W/RS232Modem", 40, 16, 'e')) +
            line(1, "8W/Direct", 74, conc("vex", "8W/Direct", 74, 16, 'f'))));
    SaveBasic(0, false, 1, 2);
    EXPECT_EQ(shape(0),
        (V{"L:8W/Direct/74", "c:vex/16/74/8W/Direct/a", "L:8W/Direct/74", "c:vex/16/74/8W/Direct/f",
            "c:vex/16/74/8W/Direct/c"}));
    NODE *b = find_board(0);
    // nconc holds the concentrator count of each line and nmod the module count, and both must
    // agree with the tree after the save.
    EXPECT_EQ(b->b.nconc[0], 1);
    EXPECT_EQ(b->b.nconc[1], 2);
    EXPECT_EQ(b->b.nmod[0] + b->b.nmod[1], 0);
}

TEST_F(Saves, BasicKzKindRetypesAtOnePointTwo)
{
    load(board("Nurv_K/Z_(ISA)",
        line(0, "4W/Direct", 2, conc("vex", "4W/Direct", 2, 8, 'a')) +
            line(1, "4W/Direct", 2, conc("kz", "4W/Direct", 2, 16, 'b'))));
    // With the flag true on a K/Z board, every line becomes 8W/Direct at 14, the same code "1.2M"
    // stores in KzCustomManualLettersKeptInOrderWithEightPorts. The vex unit turns kz but keeps
    // its 8 ports.
    SaveBasic(0, true, 1, 1);
    EXPECT_EQ(shape(0), (V{"L:8W/Direct/14", "c:kz/8/14/8W/Direct/a", "L:8W/Direct/14", "c:kz/16/14/8W/Direct/b"}));
}

TEST_F(Saves, BasicMakesMissingLines)
{
    load(board("Nurv_Gridlet_(ISA)", ""));
    // A board with no lines gets both lines made, each with one 16-port kz unit lettered from the
    // pool's start.
    SaveBasic(0, true, 1, 1);
    EXPECT_EQ(shape(0), (V{"L:8W/Direct/14", "c:kz/16/14/8W/Direct/a", "L:8W/Direct/14", "c:kz/16/14/8W/Direct/b"}));
}

TEST_F(Saves, KzCustomCodesAndLastConcentratorSpeed)
{
    load(board("Nurv_K/Z_(ISA)",
        line(0, "8W/Direct", 14, conc("kz", "8W/Direct", 14, 16, 'a')) +
            line(1, "8W/Direct", 14, conc("kz", "8W/Direct", 14, 16, 'b'))));
    LineSetting ls[2] = {{"8W/RS232Modem", "14.4K ", 2}, {"8W/RS232Modem", "64.1K ", 1}};
    SaveKzCustom(0, ls);
    // On RS232Modem, "14.4K" stores 38 and "64.1K" stores 42. Each line and its last concentrator
    // take that code, while an earlier concentrator on the same line is stored as 6.
    EXPECT_EQ(shape(0),
        (V{"L:8W/RS232Modem/38", "c:kz/16/6/8W/RS232Modem/a", "c:kz/16/38/8W/RS232Modem/b", "L:8W/RS232Modem/42",
            "c:kz/16/42/8W/RS232Modem/c"}));
    EXPECT_EQ(find_board(0)->b.nconc[0], 2);
}

TEST_F(Saves, KzCustomManualLettersKeptInOrderWithEightPorts)
{
    load(board("Nurv_K/Z_(ISA)",
        line(0, "8W/Direct", 14, conc("kz", "8W/Direct", 14, 8, 'x') + conc("kz", "8W/Direct", 14, 16, 'k')) +
            line(1, "8W/Direct", 14, conc("kz", "8W/Direct", 14, 16, 'z'))));
    LineSetting ls[2] = {{"8W/Direct    ", "1.2M  ", 1}, {"8W/Direct    ", "1.2M  ", 4}};
    SaveKzCustom(0, ls);
    // kept x (8 ports), k, z; then the pool letter after z wraps to a, then b
    EXPECT_EQ(shape(0),
        (V{"L:8W/Direct/14", "c:kz/8/14/8W/Direct/x", "L:8W/Direct/14", "c:kz/16/14/8W/Direct/k",
            "c:kz/16/14/8W/Direct/z", "c:kz/16/14/8W/Direct/a", "c:kz/16/14/8W/Direct/b"}));
    // No kept or new letter was exhausted, so nothing was reported.
    EXPECT_TRUE(notices.empty());
}

TEST_F(Saves, KzCustomExhaustedLetterIsNoticedAndUsed)
{
    // seven units carry 'c' on another board; the pool letter after 'b' is 'c'
    std::string sevens;
    for (int i = 0; i < 7; i++)
        sevens += conc("kz", "8W/Direct", 14, 16, 'c');
    load(board("Nurv_K/Z_(ISA)",
             line(0, "8W/Direct", 14, conc("kz", "8W/Direct", 14, 16, 'b')) + line(1, "8W/Direct", 14, "")) +
        board("Nurv_K/Z_(ISA)", line(0, "8W/Direct", 14, sevens)));
    LineSetting ls[2] = {{"8W/Direct", "1.2M", 1}, {"8W/Direct", "1.2M", 1}};
    SaveKzCustom(0, ls);
    EXPECT_EQ(notices, std::vector<char>{'c'});
    EXPECT_EQ(shape(0).back(), "c:kz/16/14/8W/Direct/c");
}

TEST_F(Saves, KzCustomAutomaticLettersAreNextFree)
{
    // With automatic letters, the existing q and r are replaced by letters from the pool's start.
    run.auto_ids = true;
    load(board("Nurv_K/Z_(ISA)",
        line(0, "8W/Direct", 14, conc("kz", "8W/Direct", 14, 16, 'q')) +
            line(1, "8W/Direct", 14, conc("kz", "8W/Direct", 14, 16, 'r'))));
    LineSetting ls[2] = {{"4W/Direct", "230K", 1}, {"4W/Direct", "999", 1}};
    SaveKzCustom(0, ls);
    // On 4W/Direct, "230K" stores 1 and "999" stores 2.
    EXPECT_EQ(shape(0), (V{"L:4W/Direct/1", "c:kz/16/1/4W/Direct/a", "L:4W/Direct/2", "c:kz/16/2/4W/Direct/b"}));
}

TEST_F(Saves, VexCustomTenMegabit)
{
    load(board("Nurv_VEX/Z_(ISA)",
        line(0, "8W/Direct", 14, conc("vex", "8W/Direct", 14, 16, 'a')) +
            line(1, "8W/Direct", 14, conc("vex", "8W/Direct", 14, 16, 'b'))));
    // For vex units on 8W/Direct, "10M" stores 74, the code SaveBasic uses with its flag false,
    // and "1.843M" stores 70.
    LineSetting ls[2] = {{"8W/Direct    ", "10M   ", 1}, {"8W/Direct    ", "1.843M", 1}};
    SaveVexCustom(0, ls);
    EXPECT_EQ(shape(0), (V{"L:8W/Direct/74", "c:vex/16/74/8W/Direct/a", "L:8W/Direct/70", "c:vex/16/70/8W/Direct/b"}));
}

TEST_F(Saves, VexCustomLowersCountWithModulesAndAppendsWithLineCode)
{
    load(board("Nurv_VEX/Z_(ISA)",
        line(0, "8W/Direct", 74,
            conc("vex", "8W/Direct", 74, 16, 'a', module("ports", 16, 'd')) +
                conc("vex", "8W/Direct", 74, 16, 'b', module("ports", 8, 'e')) +
                conc("kz", "8W/Direct", 74, 8, 'c', module("ports", 9, 'f'))) +
            line(1, "8W/Direct", 74, conc("kz", "8W/Direct", 74, 8, 'g'))));
    LineSetting ls[2] = {{"8W/Direct", "10M", 1}, {"8W/RS422Modem", "14.4K", 3}};
    SaveVexCustom(0, ls);
    EXPECT_EQ(shape(0),
        (V{"L:8W/Direct/74", "c:vex/16/74/8W/Direct/a", "m:ports/16/d", "L:8W/RS422Modem/33",
            "c:kz/8/6/8W/RS422Modem/g", "c:vex/16/6/8W/RS422Modem/b", "c:vex/16/33/8W/RS422Modem/c"}));
    NODE *b = find_board(0);
    EXPECT_EQ(b->b.nconc[0], 1);
    EXPECT_EQ(b->b.nconc[1], 3);
    EXPECT_EQ(b->b.nmod[0], 1);
}

TEST_F(Saves, VexLineInfoModulesCreatedUpdatedDeleted)
{
    load(board("Nurv_VEX/Z_(ISA)",
        line(0, "8W/Direct", 74,
            conc("vex", "8W/Direct", 74, 16, 'a', module("modem", 8, 'd') + module("ports", 16, 'e'))) +
            line(1, "8W/Direct", 74, conc("vex", "8W/Direct", 74, 16, 'b') + conc("vex", "8W/Direct", 74, 16, 'c'))));
    // One ConcSetting per concentrator in tree order: the model text and three module slots,
    // padded, with "None      " for an empty slot.
    std::vector<ConcSetting> cs = {
        {"VEX/HUB-16", {"PORTS/8vmp", "None      ", "None      "}},
        {"K/HUB-8   ", {"None      ", "None      ", "None      "}},
        {"VEX/HUB-16", {"PORTS/16vm", "Modem/4vm ", "None      "}},
    };
    SetConcModelPorts(0, 1, "K/HUB-8   ");
    // b becomes a kz unit with 8 ports. c gains modules from its slots: the 16-port one takes e,
    // the letter the deleted module held, and the 4-port modem takes f.
    SaveVexLineInfo(0, cs);
    // the modem module keeps its kind with the new port count; the second goes
    EXPECT_EQ(shape(0),
        (V{"L:8W/Direct/74", "c:vex/16/74/8W/Direct/a", "m:modem/9/d", "L:8W/Direct/74", "c:kz/8/74/8W/Direct/b",
            "c:vex/16/74/8W/Direct/c", "m:ports/16/e", "m:modem/4/f"}));
    EXPECT_EQ(find_board(0)->b.nmod[1], 2);
}

TEST_F(Saves, ZvmRaisedKeepsLettersAndFollowsThePool)
{
    load("board\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D0000\n" + module("ports", 16, 'g') + module("ports", 8, 'k'));
    // g and k keep their letters and take the kinds and counts of the first two texts. The third
    // module is made and takes l, the pool letter after k.
    SaveZvm(0, {"PORTS/16vm", "PORTS/8vmp", "Modem/8vm "});
    EXPECT_EQ(shape(0), (V{"m:ports/16/g", "m:ports/9/k", "m:modem/8/l"}));
    EXPECT_EQ(find_board(0)->b.nmod[0], 3);
    // An unrecognised text still counts as one module, so the board is cut to g alone, left as
    // ports/16.
    SaveZvm(0, {"junk"});
    EXPECT_EQ(shape(0), (V{"m:ports/16/g"}));
}

TEST_F(Saves, ZvmWithoutModulesStartsAtNextFreeLetter)
{
    load(board("Nurv_K/Z_(ISA)", line(0, "8W/Direct", 14, conc("kz", "8W/Direct", 14, 16, 'a'))) +
        "board\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D0000\n");
    // Board 1 has no modules, so its new ones start from b, the first letter after board 0's a.
    SaveZvm(1, {"PORTS/16vm", "PORTS/16vm"});
    EXPECT_EQ(shape(1), (V{"m:ports/16/b", "m:ports/16/c"}));
}

TEST_F(Saves, ZvmLetterAfterTheLastWrapsAndExhaustedIsNoticed)
{
    std::string sevens;
    for (int i = 0; i < 7; i++)
        sevens += conc("kz", "8W/Direct", 14, 16, 'a');
    load(board("Nurv_K/Z_(ISA)", line(0, "8W/Direct", 14, sevens)) +
        "board\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D0000\n" + module("ports", 16, 'z'));
    // After z the pool wraps to a. Seven units on board 0 already carry a, so a is reported once
    // and still given.
    SaveZvm(1, {"PORTS/16vm", "PORTS/16vm"});
    EXPECT_EQ(shape(1), (V{"m:ports/16/z", "m:ports/16/a"}));
    EXPECT_EQ(notices, std::vector<char>{'a'});
}

TEST_F(Saves, ZvmKindsUpdatedInPlace)
{
    load("board\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D0000\n" + module("modem", 4, 'g') + module("ports", 16, 'k'));
    // Three texts for two modules: only the existing modules change kind and port count in place,
    // and the third text adds nothing.
    UpdateZvmKinds(0, {"PORTS/8vm ", "Modem/8vm ", "PORTS/16vm"});
    EXPECT_EQ(shape(0), (V{"m:ports/8/g", "m:modem/8/k"}));
}

TEST_F(Saves, ZvmBroughtToCount)
{
    load("board\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D0000\n" + module("ports", 16, 'a') + module("ports", 8, 'b') +
        module("ports", 9, 'c') + module("modem", 4, 'd'));
    // Cutting to 2 keeps the first two modules unchanged.
    ZvmBringToCount(0, 2);
    EXPECT_EQ(shape(0), (V{"m:ports/16/a", "m:ports/8/b"}));
    free_tree();
    load("board\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D0000\n");
    // Growing an empty board makes 16-port ports modules lettered from the pool's start.
    ZvmBringToCount(0, 3);
    EXPECT_EQ(shape(0), (V{"m:ports/16/a", "m:ports/16/b", "m:ports/16/c"}));
    EXPECT_EQ(find_board(0)->b.nmod[0], 3);
}

TEST_F(Saves, ModuleAndModelTexts)
{
    // A module fresh from make_node maps port counts to the texts below, with 4 reading as
    // Modem/4vm. A count with no text, 12 here, yields the fallback argument, and every text is
    // padded to ten characters.
    NODE *m = make_node(MODULE_NODE);
    const std::pair<int, const char *> ports[] = {
        {4, "Modem/4vm "}, {8, "PORTS/8vm "}, {9, "PORTS/8vmp"}, {16, "PORTS/16vm"}, {12, "None      "}};
    for (auto [n, text] : ports) {
        m->m.nports = static_cast<int8_t>(n);
        EXPECT_EQ(module_text(m, "None      "), text) << n;
    }
    // A modem module with 8 ports reads Modem/8vm; with 0 ports the fallback is returned.
    m->m.modtype = T_MODEM;
    m->m.nports = 8;
    EXPECT_EQ(module_text(m, "None      "), "Modem/8vm ");
    m->m.nports = 0;
    EXPECT_EQ(module_text(m, "PORTS/16vm"), "PORTS/16vm");
    free(m);
    // A concentrator with no type set reads as VEX/HUB-16; a kz one reads K/HUB-8 or K/HUB-16 by
    // its port count.
    NODE *c = make_node(CONC_NODE);
    EXPECT_EQ(conc_model_text(c), "VEX/HUB-16");
    c->c.has_type = 1;
    c->c.conctype = T_KZ;
    c->c.nports = 8;
    EXPECT_EQ(conc_model_text(c), "K/HUB-8   ");
    c->c.nports = 16;
    EXPECT_EQ(conc_model_text(c), "K/HUB-16  ");
    free(c);
}

TEST_F(Saves, StoreLettersInTreeOrder)
{
    load(board("Nurv_VEX/Z_(ISA)",
             line(0, "8W/Direct", 74, conc("vex", "8W/Direct", 74, 16, 'a', module("ports", 16, 'b'))) +
                 line(1, "8W/Direct", 74, conc("vex", "8W/Direct", 74, 16, 'c'))) +
        board("Nurv_VEX/Z_(ISA)", line(0, "8W/Direct", 74, conc("vex", "8W/Direct", 74, 16, 'd'))));
    // Letters are stored in tree order over board 0's concentrators and modules only: x to a, y to
    // its module and z to c, while board 1's d is untouched.
    StoreLetters(0, {'x', 'y', 'z'});
    EXPECT_EQ(shape(0),
        (V{"L:8W/Direct/74", "c:vex/16/74/8W/Direct/x", "m:ports/16/y", "L:8W/Direct/74", "c:vex/16/74/8W/Direct/z"}));
    EXPECT_EQ(shape(1).back(), "c:vex/16/74/8W/Direct/d");
    // step_letter skips letters absent from the pool and wraps after the pool's last letter.
    EXPECT_EQ(step_letter('o'), 'q');
    EXPECT_EQ(step_letter('z'), 'a');
}
}  // namespace
