/*
 * Configuration table of the kernel the system is delivered with: no
 * installable drivers. idbuild generates its own for every build.
 */
#include <stddef.h>
#include "kernel.h"

const struct kdriver kdrivers[1] = { { NULL, NULL, -1, -1, 0, 0, NULL } };
const int kndrivers = 0;
const struct ksym ksymtab[1] = { { NULL, NULL, 0 } };
const int knsyms = 0;
