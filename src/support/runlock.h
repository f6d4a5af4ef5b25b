// One installation program at a time per system.
#pragma once

// Takes the lock every program of the suite holds while it runs (flock on
// /etc/nurv, so a run that crashes frees it). A program started by
// one that holds it (a sibling dialogue, a reinstallation) shares it through
// the inherited descriptor named in the environment. False, with the
// reason in `why`, only when another run holds it.
bool take_run_lock(const char *&why);
