// Text files shown in pop-ups: a short notice and the paged help.
#pragma once

// FILE (at most 22 rows of 59 columns) in a framed pop-up with a prompt;
// one key closes it. A FILE that cannot be read shows why instead, in
// both: the caller's screen goes on.
void scr2win(const char *file);
// FILE in pages of 16 rows with its name on the frame and the paging legend
// on the status row; Esc or q ends, a one-page text ends on any key.
void help_page(const char *file);
