// The terminal: full-screen mode, the program name and the one way out of
// the program, which always gives the terminal back in the state it was found.
#pragma once

struct _win_st;  // curses' WINDOW, without its header here

extern bool screen_active;
extern int status_row;

// Kept from argv[0] (its last path component) for the fatal messages.
void set_program_name(const char *argv0);
const char *program_name();

void screen_init();
void screen_end();
// Leave full-screen mode for an outside program on the terminal, and come back.
void screen_suspend();
void screen_resume();

// The next key typed in W (curses' wgetch). A change of the terminal's size
// is dealt with here and is never a key: a terminal too small gets a
// request for more room until it is large enough, then the screen comes
// back as it was.
int next_key(_win_st *w);

// The only exit of the programs: clears and restores the terminal when the
// screen is up, then ends with STATUS.
[[noreturn]] void leave(int status);
// Restores the terminal, reports PATH with the system's error, ends.
[[noreturn]] void leave_perror(const char *path, int status = 1);
// Restores the terminal, writes TEXT unchanged on standard error, ends.
[[noreturn]] void leave_with(const char *text, int status);
// Restores the terminal, prints "msg" or "msg who" on standard output, ends
// with status 1.
[[noreturn]] void fatal_exit(const char *msg, const char *who = nullptr);
