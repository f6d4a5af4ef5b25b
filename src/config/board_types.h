// The board types the configuration file can name: every fact the programs
// need about one type, in one table. The family predicates are views of it.
#pragma once

enum class BoardFamily { Vexa, Pczk, Wavx, Corv };
enum class BoardBus { Isa, Eisa, Mc, Pci };
// What a board of the type carries its ports on.
enum class BoardShape {
    Concentrators,  // two lines with concentrators (and EBI modules behind them)
    Modules,        // modules directly on the board
    OwnPorts,       // its own port count (the sibling families)
};
// The vexa models; the sibling families' boards are BoardModel::None.
enum class BoardModel { None, KZ, VexZ, Zvm, Gridlet };

struct BoardType {
    int code;                 // token code, as stored in the tree
    const char *keyword;      // configuration file word; the board screen shows the vexa ones
    const char *misplaced;    // reader's message for the word outside a board
    const char *space_flags;  // vexa_brd_type[] entry of Space.c
    BoardFamily family;
    BoardBus bus;
    BoardModel model;
    BoardShape shape;
};

// The entry of a code; nullptr for a code that is no board type.
const BoardType *board_type(int code);
// All entries in code order.
const BoardType *board_types_begin();
const BoardType *board_types_end();

// Name of a family ("vexa", "pczk", "wavx", "corv").
const char *family_name(BoardFamily f);
// Board type range of a family; the codes of a family are contiguous.
void family_codes(BoardFamily f, int *lo, int *hi);

inline bool type_is(int code, BoardFamily f)
{
    const BoardType *t = board_type(code);
    return t && t->family == f;
}
inline bool type_is(int code, BoardModel m)
{
    const BoardType *t = board_type(code);
    return t && t->model == m;
}
inline bool type_on(int code, BoardBus b)
{
    const BoardType *t = board_type(code);
    return t && t->bus == b;
}
inline bool type_shaped(int code, BoardShape s)
{
    const BoardType *t = board_type(code);
    return t && t->shape == s;
}

// The vexa type of a model on a bus; 0 when there is none.
int vexa_type_code(BoardModel m, BoardBus b);
